// The page loader: separators, page order, the 999-line page, failures, the file cache.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "engine/PageIndex.h"
#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

struct LoadCase {
  const char* name;
  std::string file;
  int page;                       // PagCorrente before the call
  std::vector<std::string> kept;  // slots 1.. until the first blank one
  int numPagine;
  int pagCorrente;  // after the call
};

class LoadTable : public EngineFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTable, KeepsThePageAndCountsPages) {
  const LoadCase& c = GetParam();
  Write(c.file);
  engine.Righe[0] = "slot zero";
  Load(c.page);
  EXPECT_EQ(Kept(), c.kept);
  EXPECT_EQ(engine.NumPagine, c.numPagine);
  EXPECT_EQ(engine.PagCorrente, c.pagCorrente);
  EXPECT_EQ(engine.Righe[0], "slot zero");
  for (size_t i = c.kept.size() + 1; i < engine::Engine::kSlots; ++i) ASSERT_EQ(engine.Righe[i], " ") << i;
}

const LoadCase kLoadCases[] = {
    {"EmptyFile", "", 1, {}, 1, 1},
    {"NoSeparators", "A\r\nB\r\n", 1, {"A", "B"}, 1, 1},
    {"FirstLineOpensPage2_Page1", "PAG002\r\nX\r\n", 1, {}, 2, 1},
    {"FirstLineOpensPage2_Page2", "PAG002\r\nX\r\n", 2, {"X"}, 2, 2},
    {"RepeatedPage1", "PAG001\r\na\r\nb\r\nPAG002\r\nc\r\nPAG001\r\nd\r\n", 1, {"a", "b", "d"}, 2, 1},
    {"RepeatedPage2", "PAG001\r\na\r\nb\r\nPAG002\r\nc\r\nPAG001\r\nd\r\n", 2, {"c"}, 2, 2},
    {"PagesOutOfOrder", "PAG003\r\nc\r\nPAG001\r\na\r\n", 3, {"c"}, 3, 3},
    {"LowerCasePagIsALine", "pag002\r\nPag3\r\nX\r\n", 1, {"pag002", "Pag3", "X"}, 1, 1},
    {"BlanksBeforeNumber", "PAG  3\r\nx\r\n", 3, {"x"}, 3, 3},
    {"ZeroFilledNumber", "PAG003\r\nx\r\n", 3, {"x"}, 3, 3},
    {"BlanksAfterNumber", "PAG3  \r\nx\r\n", 3, {"x"}, 3, 3},
    {"DecimalPageNumberIsRounded", "PAG2.0\r\nx\r\nPAG2,5\r\ny\r\nPAG1.5\r\nz\r\n", 2, {"x", "y", "z"}, 2, 2},
    {"RestOfSeparatorIgnored", "PAG002 Riepilogo\r\nx\r\n", 2, {"x"}, 2, 2},
    // a separator whose number is no number ends the loading; that line stays; no step 6
    {"BadSeparatorEndsLoading", "A\r\nPAGINA\r\nB\r\nPAG009\r\n", 1, {"A", "PAGINA"}, 1, 1},
    {"BadSeparatorKeepsPage", "PAG002\r\nA\r\nPAGxx\r\nPAG001\r\n", 5, {"PAGxx"}, 2, 5},
    {"BareSeparatorIsNoNumber", "A\r\nPAG\r\nB\r\n", 1, {"A", "PAG"}, 1, 1},
    // a separator that is the last line stays after the page's lines
    {"LastLineSeparator", "PAG001\r\nA\r\nPAG002", 1, {"A", "PAG002"}, 2, 1},
    {"LastLineSeparatorEmptyPage", "PAG001\r\nA\r\nPAG002\r\n", 2, {"PAG002"}, 2, 2},
    {"PageBeyondFileBecomes1", "PAG001\r\na\r\nPAG002\r\nb\r\nPAG003\r\nc\r\n", 5, {}, 3, 1},
    {"PageZeroAndNegativeNeverKept", "a\r\nPAG000\r\nz\r\nPAG-01\r\nn\r\nPAG001\r\nb\r\n", 1, {"a", "b"}, 1, 1},
    {"CrAloneEndsLineLfAloneDoesNot", "A\rB\nC\r\nD", 1, {"A", "B\nC", "D"}, 1, 1},
    {"EmptyLinesAreStored", "\r\n\r\nX\r\n", 1, {"", "", "X"}, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Loader, LoadTable, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string ManyLines(int n, const std::string& prefix) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += prefix + std::to_string(i) + "\r\n";
  return s;
}

TEST_F(EngineFixture, LastPageOf999LinesIsStoredWhole) {
  Write("PAG001\r\n" + ManyLines(999, "L"));
  Load(1);
  EXPECT_EQ(engine.Righe[1], "L1");
  EXPECT_EQ(engine.Righe[999], "L999");
  EXPECT_EQ(engine.NumPagine, 1);
}

// The refresh reads the current page anew; past the file's last page it shows page 1, loaded
// in the same call (where a load alone leaves the buffer empty). A bad separator keeps the
// page, as a load does, and loads nothing more.
TEST_F(EngineFixture, RefreshPageShowsPageOneOfAFileThatShrank) {
  const struct {
    const char* file;
    int page;
    std::vector<std::string> kept;
    int pagCorrente;
  } cases[] = {
      {"PAG001\r\na\r\nPAG002\r\nb\r\n", 2, {"b"}, 2},
      {"PAG001\r\nuno\r\n", 3, {"uno"}, 1},
      {"A\r\nPAGxx\r\nPAG009\r\n", 3, {"PAGxx"}, 3},
  };
  for (const auto& c : cases) {
    Write(c.file);
    engine.PagCorrente = static_cast<std::int16_t>(c.page);
    const long loads = engine.loaderStats().loads;
    engine.RefreshPage();
    EXPECT_EQ(Kept(), c.kept) << c.file;
    EXPECT_EQ(engine.PagCorrente, c.pagCorrente) << c.file;
    EXPECT_EQ(engine.loaderStats().loads - loads, c.pagCorrente == c.page ? 1 : 2) << c.file;
  }
}

TEST_F(EngineFixture, A999LinePageStopsLoadingAtTheNextLine) {
  Write(ManyLines(999, "L") + "PAG002\r\nsecond\r\n");
  engine.PagCorrente = 1;
  engine.LoadFile();
  EXPECT_EQ(engine.Righe[999], "L999");
  EXPECT_EQ(engine.NumPagine, 1);  // page 2's separator was not counted
  Load(2);                         // the lines of page 1 never advance the slot
  EXPECT_EQ(Kept(), std::vector<std::string>{"second"});
  EXPECT_EQ(engine.NumPagine, 2);
}

TEST_F(EngineFixture, A999LinePageFailsBeforeABadSeparatorAfterIt) {
  Write(ManyLines(999, "L") + "PAGxx\r\n");
  Load(3);
  EXPECT_EQ(engine.Righe[999], " ");
  EXPECT_EQ(engine.PagCorrente, 3);  // a failure does not make the page 1
  Load(1);
  EXPECT_EQ(engine.Righe[999], "L999");
  EXPECT_EQ(engine.PagCorrente, 1);
}

TEST_F(EngineFixture, MissingFileIsCreatedEmpty) {
  engine.PagCorrente = 4;
  engine.LoadFile();
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 0u);
  EXPECT_EQ(Kept(), std::vector<std::string>{});
  EXPECT_EQ(engine.NumPagine, 1);
  EXPECT_EQ(engine.PagCorrente, 1);
}

TEST_F(EngineFixture, MissingFolderCreatesNothing) {
  window.cmdfileValue = (dir / "nowhere" / "doc.tqw").string();
  engine.Righe[1] = "old";
  Load(4);
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_EQ(engine.Righe[1], " ");
  EXPECT_EQ(engine.NumPagine, 1);
  EXPECT_EQ(engine.PagCorrente, 4);
}

TEST_F(EngineFixture, WindowsNameIsMappedCaseInsensitively) {
  fs::create_directories(dir / "Temp");
  Write(dir / "Temp" / "SperLinw.TQW", "hello\r\n");
  setenv("QUINTREL_DRIVE_Q", dir.c_str(), 1);
  window.cmdfileValue = "q:\\TEMP\\sperlinw.tqw";
  Load(1);
  EXPECT_EQ(Kept(), std::vector<std::string>{"hello"});
}

TEST_F(EngineFixture, UnchangedFileIsParsedOnceAndRewrittenFileIsSeen) {
  Write("PAG001\r\none\r\nPAG002\r\ntwo\r\n");
  // a parse is trusted once it is made after the clock tick of the file's last change
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Load(1);
  Load(2);
  Load(1);
  EXPECT_EQ(engine.loaderStats().parses, 1);
  EXPECT_EQ(engine.loaderStats().loads, 3);
  // same size, new content, written in place
  Write("PAG001\r\nONE\r\nPAG002\r\nTWO\r\n");
  Load(2);
  EXPECT_EQ(Kept(), std::vector<std::string>{"TWO"});
  // replaced by another file of the same size and the same modification time
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  const fs::path other = dir / "other.tqw";
  Write(other, "PAG001\r\nuno\r\nPAG002\r\ndue\r\n");
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
  fs::rename(other, file);
  Load(1);
  EXPECT_EQ(Kept(), std::vector<std::string>{"uno"});
  EXPECT_EQ(engine.loaderStats().parses, 3);
}

TEST_F(EngineFixture, RewritesWithinOneClockTickAreSeen) {
  // the same size, written again and again as fast as possible
  for (char c = 'a'; c <= 'z'; ++c) {
    Write(std::string("PAG001\r\n") + c + "\r\n");
    Load(1);
    ASSERT_EQ(Kept(), std::vector<std::string>{std::string(1, c)});
  }
}

struct SettledCase {
  const char* name;
  timespec mtime, ctime, readStart;
  bool settled;
};

class Settled : public ::testing::TestWithParam<SettledCase> {};

TEST_P(Settled, AParseIsReusedOnlyWhenNoLaterChangeCanKeepTheTimes) {
  const SettledCase& c = GetParam();
  EXPECT_EQ(engine::PageIndex::Settled(c.mtime, c.ctime, c.readStart), c.settled);
}

INSTANTIATE_TEST_SUITE_P(
    Loader, Settled,
    ::testing::Values(SettledCase{"ChangedInAnEarlierTick", {100, 5000}, {100, 5000}, {100, 9000000}, true},
                      SettledCase{"ChangedInTheTickOfTheRead", {100, 9000000}, {100, 9000000}, {100, 9000000}, false},
                      SettledCase{"StatusChangedInTheTickOfTheRead", {99, 1}, {100, 9000000}, {100, 9000000}, false},
                      // whole seconds: the same second, or the next on a file system of two-second steps
                      SettledCase{"WholeSecondsSameSecond", {100, 0}, {100, 0}, {100, 700000000}, false},
                      SettledCase{"WholeSecondsNextSecond", {100, 0}, {100, 0}, {101, 500000000}, false},
                      SettledCase{"WholeSecondsTwoSecondsOlder", {100, 0}, {100, 0}, {102, 0}, true},
                      SettledCase{"WholeSecondsStatusChangedLater", {90, 0}, {101, 0}, {102, 0}, false},
                      // ten-millisecond steps
                      SettledCase{"HundredthsSameStep", {100, 10000000}, {100, 10000000}, {100, 15000000}, false},
                      SettledCase{"HundredthsNextStep", {100, 10000000}, {100, 10000000}, {100, 20000000}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFixture, PipeInPlaceOfTheFileGivesEmptyPage) {
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  Load(1);
  EXPECT_EQ(engine.Righe[1], " ");
  EXPECT_EQ(engine.NumPagine, 1);
}

TEST_F(EngineFixture, FolderInPlaceOfFileGivesEmptyPage) {
  fs::create_directories(file);
  engine.Righe[1] = "old";
  Load(2);
  EXPECT_EQ(engine.Righe[1], " ");
  EXPECT_EQ(engine.NumPagine, 1);
  EXPECT_EQ(engine.PagCorrente, 2);
}

// The loader as a plain line-by-line read of the whole file, for comparison.
struct Reference {
  std::array<std::string, engine::Engine::kSlots> righe;
  int numPagine = 1, pagCorrente = 0, pagLetta = 1;
};

Reference ReadLineByLine(const std::string& bytes, int pagCorrente) {
  Reference r;
  r.pagCorrente = pagCorrente;
  for (int i = 1; i < engine::Engine::kSlots; ++i) r.righe[i] = " ";
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] == '\r') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (k + 1 < bytes.size() && bytes[k + 1] == '\n') ++k;
    } else {
      line.push_back(bytes[k]);
      open = true;
    }
  }
  if (open) lines.push_back(line);
  int i = 1;
  for (const std::string& l : lines) {
    if (i == engine::Engine::kSlots) return r;  // no slot 1000: loading ends
    r.righe[i] = l;
    if (l.compare(0, 3, "PAG") == 0) {
      const auto v = engine::ToNumber(engine::Field(l, engine::PageSeparator::PageNumber));
      if (!v) return r;  // loading ends; the line stays
      r.pagLetta = engine::RoundHalfEven(*v);
      if (r.pagLetta > r.numPagine) r.numPagine = r.pagLetta;
    } else if (r.pagLetta == pagCorrente) {
      ++i;
    } else {
      r.righe[i] = " ";
    }
  }
  if (r.pagCorrente > r.numPagine) r.pagCorrente = 1;
  return r;
}

// Files made of separators (good, bad, zero, negative, decimal), records, other and
// empty lines, every kind of line end; some with pages of about 999 lines.
std::string RandomFile(unsigned seed) {
  std::mt19937 rng(seed);
  const char* separators[] = {"PAG001", "PAG  2", "PAG3  ", "PAG004 fine", "PAG000", "PAG-01", "PAGxx",
                              "PAG",    "PAG2.0", "PAG1,5", "PAG 5",       "pag002", "Pag3",   "PAG +3"};
  const char* others[] = {"",   "TEXT        100  100Arial", "LINE          1    2    3    4  1000", "x",
                          "PA", "FILE      Titolo"};
  const char* ends[] = {"\r\n", "\r", "\n", "\r\n", "\r\n"};
  const bool big = seed % 4 == 0;
  std::string out;
  const int count = big ? 2000 + static_cast<int>(rng() % 100) : static_cast<int>(rng() % 40);
  for (int n = 0; n < count; ++n) {
    const bool separator = big ? rng() % 997 == 0 : rng() % 5 == 0;
    std::string l = separator ? separators[rng() % std::size(separators)] : others[rng() % std::size(others)];
    if (!separator && !l.empty()) l += std::to_string(n);
    out += l;
    if (n + 1 < count || rng() % 2 == 0) out += ends[rng() % std::size(ends)];
  }
  return out;
}

TEST_F(EngineFixture, EveryCallGivesTheResultOfReadingTheWholeFile) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    const std::string bytes = RandomFile(seed);
    Write(bytes);
    if (seed % 2 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the parse be reused
    for (int page : {1, 3, 2, 0, 7, 5, 1}) {
      engine.PagCorrente = static_cast<std::int16_t>(page);
      engine.LoadFile();
      const Reference want = ReadLineByLine(bytes, page);
      ASSERT_EQ(engine.NumPagine, want.numPagine) << "seed " << seed << " page " << page;
      ASSERT_EQ(engine.PagCorrente, want.pagCorrente) << "seed " << seed << " page " << page;
      ASSERT_EQ(engine.PagLetta, want.pagLetta) << "seed " << seed << " page " << page;
      for (int i = 1; i < engine::Engine::kSlots; ++i)
        ASSERT_EQ(engine.Righe[i], want.righe[i]) << "seed " << seed << " page " << page << " slot " << i;
    }
  }
  EXPECT_LT(engine.loaderStats().parses, engine.loaderStats().loads);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;  // its shadow memory needs the whole address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Loads under a limit of the address space: 64 MB above what the process holds before.
class MemoryLimit : public EngineFixture {
 protected:
  // "NumPagine stored-slots PagCorrente" of a load of `page`, made in a child process under
  // the limit; or how the child ended when it did not report.
  std::string LoadLimited(int page) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      long vmKb = 0;
      std::ifstream status("/proc/self/status");
      for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) vmKb = std::atol(line.c_str() + 7);
      const rlim_t limit = static_cast<rlim_t>(vmKb) * 1024 + (64u << 20);
      const rlimit rl{limit, limit};
      if (vmKb == 0 || setrlimit(RLIMIT_AS, &rl) != 0) _exit(3);
      try {
        Load(page);
      } catch (...) {
        _exit(5);  // the child never goes back into the test run
      }
      int stored = 0;
      for (int i = 1; i < engine::Engine::kSlots; ++i) stored += engine.Righe[i] != " ";
      char out[64];
      const int n = std::snprintf(out, sizeof out, "%d %d %d", engine.NumPagine, stored, engine.PagCorrente);
      if (write(fds[1], out, static_cast<size_t>(n)) != n) _exit(4);
      _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buf[64];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) == 5) return "exception out of LoadFile";
    if (WEXITSTATUS(status) != 0) return "exit " + std::to_string(WEXITSTATUS(status));
    return report;
  }
};

// The loader keeps what a page keeps: an index of millions of lines or separators does not
// grow with them, and a line too long to hold ends the loading as any other failure does,
// keeping the lines read before it; nothing aborts.
TEST_F(MemoryLimit, LoadsOfHugeFilesStayWithinTheLimitOrFailAsTheLoaderFails) {
  if (kAddressSanitizer) GTEST_SKIP() << "an address-space limit does not work under AddressSanitizer";
  const size_t k20MB = 20u << 20;
  const struct {
    const char* name;
    std::string head;
    size_t zeros;  // a last line of this many NUL bytes, without a line end, left as a hole of the file
    int page;
    const char* report;
  } cases[] = {
      {"twenty megabytes of bare CRs: 999 empty lines, then the page is full", std::string(k20MB, '\r'), 0, 1,
       "1 999 1"},
      {"three million separators: the last one stays",
       [&] {
         std::string s;
         while (s.size() < k20MB) s += "PAG  1\r";
         return s;
       }(),
       0, 1, "1 1 1"},
      {"a line of 512 MB after two kept lines", "PAG002\r\nA\r\nB\r\n", 512u << 20, 2, "2 2 2"},
  };
  for (const auto& c : cases) {
    Write(c.head);
    if (c.zeros > 0) fs::resize_file(file, c.head.size() + c.zeros);
    EXPECT_EQ(LoadLimited(c.page), c.report) << c.name;
  }
}

TEST_F(EngineFixture, PagLettaIsThePageOfTheLastSeparatorRead) {
  Write("PAG004\r\na\r\nPAG002\r\nb\r\n");
  Load(1);
  EXPECT_EQ(engine.PagLetta, 2);
  EXPECT_EQ(engine.NumPagine, 4);
}

}  // namespace
}  // namespace enginetest
