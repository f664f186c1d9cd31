// Reading an indexed file in the order of each of its keys, ours against a COBOL reader on
// the same file in the same run. A cobc-compiled program (rbwrite) writes RECORDS
// 200-byte records (default 300,000) with a prime key, a unique alternate key (a scramble
// of the prime key: reading in its order looks records up all over the file) and two
// alternate keys with duplicates (300 and 30 records a value), in a folder under /tmp.
// Then, from the page cache, for each key: the COBOL reader (rbread, a process started
// per run) and ours (open, start at the first key, read next to the end, close) take
// turns; each figure is the median of ROUNDS runs (default 3). Goal: ours within 1.2
// times COBOL's time on every key.
//   build/bench/recfile/key_order_bench [RECORDS [ROUNDS]]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/recfile/IndexedFile.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kLength = 200;

recfile::IndexedFile makeFile() {
  using recfile::KeyDefinition;
  return recfile::IndexedFile(
      kLength, KeyDefinition{{{0, 9}}},
      {KeyDefinition{{{9, 12}}}, KeyDefinition{{{21, 6}}, true}, KeyDefinition{{{27, 4}}, true}});
}

std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    ::pclose(p);
  }
  return out;
}

void readWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  static char buf[1 << 20];
  while (::read(fd, buf, sizeof buf) > 0) {
  }
  ::close(fd);
}

// Records read in the order of `key`, and the status that ended the reading.
std::string ourRead(const std::string& name, int key) {
  recfile::IndexedFile f = makeFile();
  if (!f.openInput(name).successful()) return "open failed";
  std::string r(kLength, '\0');
  long count = 0;
  recfile::FileStatus st = f.start(key, r.data());
  while (st.is("00") && (st = f.readNext(r.data())).is("00")) ++count;
  f.close();
  char out[64];
  std::snprintf(out, sizeof out, "%09ld %s\n", count, st.text().c_str());
  return out;
}

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 300000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  char pattern[] = "/tmp/key-order-bench-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const std::string name = dir + "/RB.DAT";
  const std::string programs = COBOL_PROGRAM_DIR;
  const std::string written =
      run("RBFILE='" + name + "' RBCOUNT=" + std::to_string(records) + " '" + programs + "/rbwrite'");
  std::printf("written by COBOL: %s", written.c_str());
  std::uintmax_t bytes = 0;
  for (const char* s : {"", ".1", ".2", ".3"}) {
    bytes += std::filesystem::file_size(name + s);
    readWhole(name + s);  // into the page cache
  }
  std::printf("indexed file: %ld records of %zu bytes, four keys, %.1f MB in its key files; median of %d\n", records,
              kLength, bytes / 1e6, rounds);
  std::printf("%-26s %12s %12s %7s  %s\n", "key order", "COBOL ms", "ours ms", "ratio", "records read");
  const char* const keys[] = {"prime", "unique alternate", "duplicates (1,000 values)", "duplicates (10,000 values)"};
  bool same = true;
  for (int key = 0; key < 4; ++key) {
    std::vector<double> cobol;
    std::vector<double> ours;
    std::string cobolOut;
    std::string ourOut;
    for (int i = 0; i < rounds; ++i) {
      auto t0 = Clock::now();
      cobolOut = run("RBFILE='" + name + "' RBKEY=" + std::to_string(key) + " '" + programs + "/rbread'");
      cobol.push_back(seconds(t0));
      t0 = Clock::now();
      ourOut = ourRead(name, key);
      ours.push_back(seconds(t0));
    }
    same = same && cobolOut == ourOut;
    const double c = median(cobol);
    const double o = median(ours);
    std::printf("%-26s %12.1f %12.1f %7.2f  COBOL %s ours %s", keys[key], c * 1e3, o * 1e3, o / c,
                cobolOut.substr(0, cobolOut.size() - 1).c_str(), ourOut.c_str());
  }
  std::printf("goal: ratio <= 1.2 on every key%s\n", same ? "" : "; THE READERS DISAGREE on what they read");
  std::filesystem::remove_all(dir);
  return same ? 0 : 1;
}
