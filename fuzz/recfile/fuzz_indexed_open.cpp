// Damaged indexed files: builds a good file, damages it as the input says (cut a
// file short, overwrite bytes, replace a file by the input's bytes, remove a key
// file), then opens it and reads it in the order of every key. Any status is fine;
// a crash is not, and neither is a good status for a file without one of its keys.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "recfile/IndexedFile.h"

namespace {

constexpr std::size_t kLength = 40;

recfile::IndexedFile makeFile() {
  return recfile::IndexedFile(kLength, recfile::KeyDefinition{{{0, 6}}},
                              {recfile::KeyDefinition{{{10, 4}, {0, 6}}}, recfile::KeyDefinition{{{20, 3}}, true}});
}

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

void buildGoodFile(const std::string& name, Input& in) {
  recfile::IndexedFile f = makeFile();
  f.openOutput(name);
  const int records = 1 + in.byte() % 200;
  for (int i = 0; i < records; ++i) {
    std::string r(kLength, ' ');
    std::snprintf(r.data(), 7, "%06d", i * 7919 % 1000003);
    for (std::size_t k = 6; k < kLength; ++k) r[k] = static_cast<char>('A' + (i * 31 + k * 7) % 26);
    r[20] = static_cast<char>('0' + i % 3);  // duplicates on key 2
    f.write(r.data());
  }
  f.close();
}

void readAllKeys(recfile::IndexedFile& f) {
  std::string r(kLength, '\0');
  for (int key = 0; key < 3; ++key) {
    f.start(key, r.data());
    for (int n = 0; n < 1000 && f.readNext(r.data()).successful(); ++n) {
    }
  }
  f.write(r.data());
}

}  // namespace

// libdb's verifier loses a page buffer on some damaged pages; that is its leak, not
// ours (the recfile tests check that damaged opens leave no file open behind).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdb-5.3.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  // A new name each time: the run-time remembers files it has verified already.
  static unsigned long run = 0;
  const std::string name = folder() + "/ix" + std::to_string(++run) + ".dat";
  buildGoodFile(name, in);
  const std::uint8_t how = in.byte();
  const std::string target = name + (how % 3 == 0 ? "" : "." + std::to_string(how % 3));
  bool keyFileGone = false;
  switch (how / 3 % 4) {
    case 0:  // cut short
      std::filesystem::resize_file(target, in.number() % (std::filesystem::file_size(target) + 1));
      break;
    case 1: {  // bytes overwritten in place
      std::fstream file(target, std::ios::binary | std::ios::in | std::ios::out);
      const auto fileSize = std::filesystem::file_size(target);
      for (int edits = 1 + in.byte() % 16; edits > 0 && in.size > 0; --edits) {
        file.seekp(static_cast<std::streamoff>(in.number() % fileSize));
        const char b = static_cast<char>(in.byte());
        file.write(&b, 1);
      }
      break;
    }
    case 2:  // replaced by the rest of the input
      std::ofstream(target, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(in.data), static_cast<std::streamsize>(in.size));
      break;
    default:  // a key file removed
      if (target != name) {
        std::filesystem::remove(target);
        keyFileGone = true;
      }
      break;
  }
  recfile::IndexedFile f = makeFile();
  const recfile::FileStatus st = how & 0x80 ? f.openInputOutput(name) : f.openInput(name);
  if (keyFileGone && st.successful()) std::abort();  // an index must never silently go missing
  if (st.successful()) readAllKeys(f);
  f.close();
  for (const char* suffix : {"", ".1", ".2"}) std::filesystem::remove(name + suffix);
  return 0;
}
