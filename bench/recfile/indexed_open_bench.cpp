// Opening an indexed file must not cost a read of the whole file. Builds a file of
// RECORDS 790-byte records (default 200,000) with a prime key and four alternate keys, as
// the contract file has them, in a folder under /tmp; then times, from the page cache:
//   open: openInput and close;
//   open + start + 10 reads: on alternate key 1, as a grid fill begins;
//   anchor: reading every key file to its end (what a verify at open reads at least).
// Each figure is the median of 9 runs. The folder is removed at the end.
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
constexpr std::size_t kLength = 790;

recfile::IndexedFile makeFile() {
  using recfile::KeyDefinition;
  return recfile::IndexedFile(kLength, KeyDefinition{{{0, 10}}},
                              {KeyDefinition{{{10, 16}, {0, 10}}}, KeyDefinition{{{30, 8}}, true},
                               KeyDefinition{{{40, 20}, {0, 10}}}, KeyDefinition{{{60, 6}}, true}});
}

template <typename F>
double medianSeconds(F&& f) {
  std::vector<double> times;
  for (int i = 0; i < 9; ++i) {
    const auto t0 = Clock::now();
    f();
    times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void readWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  static char buf[1 << 20];
  while (::read(fd, buf, sizeof buf) > 0) {
  }
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 200000;
  char pattern[] = "/tmp/indexed-bench-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const std::string name = dir + "/CNTEELEN.DAT";
  {
    recfile::IndexedFile f = makeFile();
    f.openOutput(name);
    std::string r(kLength, ' ');
    char buf[32];
    for (long i = 0; i < records; ++i) {
      std::snprintf(buf, sizeof buf, "%010ld", i * 7919 % 1000000007);
      r.replace(0, 10, buf);
      std::snprintf(buf, sizeof buf, "APP%05ld%08ld", i % 5000, i);
      r.replace(10, 16, buf);
      std::snprintf(buf, sizeof buf, "%08ld", 20240000 + i % 365);
      r.replace(30, 8, buf);
      std::snprintf(buf, sizeof buf, "CLIENTE%013ld", i % 40000);
      r.replace(40, 20, buf);
      std::snprintf(buf, sizeof buf, "T%05ld", i % 300);
      r.replace(60, 6, buf);
      f.write(r.data());
    }
    f.close();
  }
  std::uintmax_t bytes = 0;
  for (const char* s : {"", ".1", ".2", ".3", ".4"}) bytes += std::filesystem::file_size(name + s);
  for (const char* s : {"", ".1", ".2", ".3", ".4"}) readWhole(name + s);  // into the page cache

  const double open = medianSeconds([&] {
    recfile::IndexedFile f = makeFile();
    if (!f.openInput(name).successful()) std::abort();
    f.close();
  });
  const double startRead = medianSeconds([&] {
    recfile::IndexedFile f = makeFile();
    if (!f.openInput(name).successful()) std::abort();
    std::string r(kLength, ' ');
    r.replace(10, 8, "APP02500");
    f.start(1, r.data(), 8);
    for (int i = 0; i < 10; ++i) f.readNext(r.data());
    f.close();
  });
  const double anchor = medianSeconds([&] {
    for (const char* s : {"", ".1", ".2", ".3", ".4"}) readWhole(name + s);
  });
  std::printf("indexed file: %ld records of %zu bytes, five keys, %.1f MB in its key files\n", records, kLength,
              bytes / 1e6);
  std::printf("open + close                 %9.3f ms\n", open * 1e3);
  std::printf("open + start + 10 reads      %9.3f ms\n", startRead * 1e3);
  std::printf("anchor: read every key file  %9.3f ms\n", anchor * 1e3);
  std::filesystem::remove_all(dir);
  return 0;
}
