// Damaged indexed files of many pages: a good file of hundreds of 790-byte records
// with three alternate keys (one unique, two with duplicates, one of them with chains
// long enough to leave their page) is damaged as the input says, then opened, started
// on each key and read to the end, and written to when it opened for input-output.
//
// Damage, any number of times: bytes flipped in place, a file cut short, two key files
// swapped, a key file replaced by the same key file of another file (foreign entries
// whose records are missing), a key file removed. Any status is fine; a crash is not,
// and neither is a good open of a file without one of its key files.
//
// Input: byte 0 picks the number of records (and which of the prepared files), byte 1
// the open mode and where reading starts; then damage steps until the input ends.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/recfile/IndexedFile.h"

namespace {

constexpr std::size_t kLength = 790;
constexpr int kKeyFiles = 4;  // NAME, NAME.1, NAME.2, NAME.3
constexpr int kSizes[] = {120, 350, 700};

recfile::IndexedFile makeFile() {
  using recfile::KeyDefinition;
  return recfile::IndexedFile(kLength, KeyDefinition{{{0, 8}}},
                              {KeyDefinition{{{20, 6}, {0, 8}}},  // unique, joined with the prime key
                               KeyDefinition{{{40, 3}}, true},    // duplicates, a few per value
                               KeyDefinition{{{60, 2}}, true}});  // duplicates, long chains
}

std::string suffix(int key) { return key == 0 ? "" : "." + std::to_string(key); }

const std::string& folder() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-indexed-XXXXXX").string();
    return std::string(::mkdtemp(pattern.data()));
  }();
  // Registered after `dir` is made, so it runs before `dir` goes.
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
    return true;
  }();
  (void)removedAtExit;
  return dir;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes of the four key files of a good file of `records` records; `variant` changes
// the prime keys, so the key files of two variants name records of each other's that
// do not exist.
using FileSet = std::array<std::string, kKeyFiles>;

FileSet buildGoodFile(int records, int variant) {
  const std::string name = folder() + "/good" + std::to_string(records) + "-" + std::to_string(variant);
  {
    recfile::IndexedFile f = makeFile();
    f.openOutput(name);
    for (int i = 0; i < records; ++i) {
      std::string r(kLength, ' ');
      char buf[16];
      std::snprintf(buf, sizeof buf, "%08d", (i * 7919 + variant * 13) % 99991);
      r.replace(0, 8, buf);
      for (std::size_t k = 8; k < kLength; ++k) r[k] = static_cast<char>('A' + (i * 31 + k * 7) % 26);
      std::snprintf(buf, sizeof buf, "%03d", i % 97);
      r.replace(40, 3, buf);
      r.replace(60, 2, i % 5 == 0 ? "ZZ" : "AA");
      f.write(r.data());
    }
    f.close();
  }
  FileSet set;
  for (int k = 0; k < kKeyFiles; ++k) {
    set[static_cast<std::size_t>(k)] = readBytes(name + suffix(k));
    std::filesystem::remove(name + suffix(k));
  }
  return set;
}

const FileSet& goodFile(int size, int variant) {
  static std::vector<FileSet> sets = [] {
    std::vector<FileSet> all;
    for (int v = 0; v < 2; ++v)
      for (int records : kSizes) all.push_back(buildGoodFile(records, v));
    return all;
  }();
  return sets[static_cast<std::size_t>(variant * 3 + size)];
}

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::uint32_t number() { return byte() | byte() << 8 | byte() << 16; }
};

void readEveryKey(recfile::IndexedFile& f, std::uint8_t from) {
  std::string r(kLength, static_cast<char>(from & 0x40 ? '5' : '\0'));
  for (int key = 0; key < kKeyFiles; ++key) {
    f.start(key, r.data());
    // Reading goes on past error statuses ("23" at a stale entry, "30", "43"), as a
    // program that ignores them would, until the end of the file or "46".
    for (int n = 0; n < 5000; ++n) {
      const recfile::FileStatus st = f.readNext(r.data());
      if (st.is("10") || st.is("46")) break;
    }
  }
  std::memcpy(r.data(), "99999999", 8);
  f.write(r.data());
}

}  // namespace

// libdb loses some memory on the error paths of damaged pages (inside its own cursor and
// buffer code); that is its leak, not ours (the recfile tests check that a failed open
// leaves no file open behind).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdb-5.3.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  const std::uint8_t shape = in.byte();
  const std::uint8_t mode = in.byte();
  FileSet files = goodFile(shape % 3, 0);
  const FileSet& other = goodFile(shape / 3 % 3, 1);
  std::array<bool, kKeyFiles> present{true, true, true, true};
  for (int steps = 0; in.size > 0 && steps < 32; ++steps) {
    const std::uint8_t op = in.byte();
    const std::size_t which = op % kKeyFiles;
    std::string& target = files[which];
    switch (op / kKeyFiles % 5) {
      case 0:
      case 1: {  // bytes flipped
        if (target.empty()) break;
        const std::size_t at = in.number() % target.size();
        target[at] = static_cast<char>(target[at] ^ (in.byte() | 1));
        break;
      }
      case 2:  // cut short
        target.resize(in.number() % (target.size() + 1));
        break;
      case 3: {  // swapped with another key file, or replaced by the other file's
        const std::uint8_t with = in.byte();
        if (with & 0x80) {
          target = other[with % kKeyFiles];
        } else {
          std::swap(target, files[with % kKeyFiles]);
          std::swap(present[which], present[with % kKeyFiles]);
        }
        break;
      }
      default:  // a key file removed (the prime file too: then nothing opens)
        present[which] = false;
        break;
    }
  }
  static unsigned long run = 0;
  const std::string name = folder() + "/ix" + std::to_string(++run);
  for (std::size_t k = 0; k < kKeyFiles; ++k) {
    if (present[k]) writeBytes(name + suffix(static_cast<int>(k)), files[k]);
  }
  {
    recfile::IndexedFile f = makeFile();
    const recfile::FileStatus st = mode & 0x80 ? f.openInputOutput(name) : f.openInput(name);
    const bool keyFileMissing = !present[1] || !present[2] || !present[3];
    if (keyFileMissing && st.successful()) std::abort();  // an index must never silently go missing
    if (st.successful()) readEveryKey(f, mode);
    f.close();
  }
  for (int k = 0; k < kKeyFiles; ++k) std::filesystem::remove(name + suffix(k));
  return 0;
}
