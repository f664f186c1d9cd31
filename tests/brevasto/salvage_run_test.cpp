// The salvage run end to end: ten dump files on drive O: in a temporary folder, the
// output file read back, the screen kept in memory, vardelum's calls read from its log.
//
// The output is checked against a plain reading of the whole byte stream: every record
// that starts in the stream, lies wholly inside it and passes the field tests, once
// each, whole, in stream order.
#include <fcntl.h>
#include <grp.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "brevasto/CheckRecord.h"
#include "brevasto/RecordSearch.h"
#include "brevasto/SalvageRun.h"
#include "brevasto/SampleRecords.h"
#include "platform/textscreen/TextScreen.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace brevasto;
using Bytes = std::vector<unsigned char>;

constexpr std::size_t kWindow = kBufferSize;
constexpr std::size_t kCarryStep = kBufferSize - kCarryOverBytes;

// Random binary bytes: no digits, so no record but those planted.
Bytes noise(std::size_t n, std::uint64_t seed) {
  SampleRandom random(seed);
  Bytes b(n);
  for (auto& c : b) {
    c = static_cast<unsigned char>(random.next());
    if (isDigit(c)) c = 0xAA;
  }
  return b;
}

void plant(Bytes& stream, std::size_t at, std::uint64_t seed) {
  SampleRandom random(seed);
  const RecordBytes r = makeArchiveRecord(random);
  std::memcpy(stream.data() + at, r.data(), kRecordLength);
}

// The records that the stream holds, read plainly.
std::vector<std::string> expectedRecords(const Bytes& stream) {
  std::vector<std::string> out;
  for (std::size_t s = nextRecordPlain(stream.data(), stream.size(), 0); s < stream.size();
       s = nextRecordPlain(stream.data(), stream.size(), s + 1))
    out.emplace_back(reinterpret_cast<const char*>(stream.data() + s), kRecordLength);
  return out;
}

class SalvageRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_ = temp_.path();
    folder_ = drive_ / "TREMALK4";
    fs::create_directory(folder_);
    log_ = drive_ / "modules.log";
    ::setenv("QUINTREL_DRIVE_O", drive_.c_str(), 1);
    ::setenv("QUINTREL_MODULE_LOG", log_.c_str(), 1);
    ::setenv("QUINTREL_MODULE_RESULT_vardelum", "37", 1);
#ifdef BREVASTO_TEST_MODULE_DIR
    ::setenv("QUINTREL_MODULE_PATH", BREVASTO_TEST_MODULE_DIR, 1);
#endif
    auto screen = std::make_unique<recfile::MemoryScreen>(25, 80);
    screen_ = screen.get();
    recfile::setScreen(std::move(screen));
  }

  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, ignored);  // a test may have made it read-only
  }

  fs::path input(int number) const {
    char name[16];
    std::snprintf(name, sizeof name, "dorn%02d.BIN", number);
    return folder_ / name;
  }

  // Splits the stream over the ten files at `ends` (the stream offset where each file
  // ends); a file of length kMissing is not created.
  static constexpr std::size_t kMissing = ~std::size_t{0};
  void writeFiles(const Bytes& stream, const std::vector<std::size_t>& lengths) {
    ASSERT_EQ(lengths.size(), 10u);
    std::size_t at = 0;
    for (int i = 0; i < 10; ++i) {
      if (lengths[i] == kMissing) continue;
      std::ofstream out(input(i + 1), std::ios::binary);
      out.write(reinterpret_cast<const char*>(stream.data() + at), static_cast<std::streamsize>(lengths[i]));
      at += lengths[i];
    }
    ASSERT_EQ(at, stream.size());
  }

  // The whole stream in file 1 (the other nine missing).
  void writeOneFile(const Bytes& stream) {
    std::vector<std::size_t> lengths(10, kMissing);
    lengths[0] = stream.size();
    writeFiles(stream, lengths);
  }

  int run(std::size_t scanPartBytes = kScanPartBytes) {
    auto salvage = std::make_unique<SalvageRun>(scanPartBytes);
    return salvage->RunSalvage();
  }

  std::vector<std::string> outputRecords() const {
    std::ifstream in(folder_ / "ARGTELEN.SEQ", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.size() % kRecordLength, 0u);
    std::vector<std::string> out;
    for (std::size_t i = 0; i + kRecordLength <= all.size(); i += kRecordLength)
      out.push_back(all.substr(i, kRecordLength));
    return out;
  }

  std::vector<std::string> shown(std::string_view position) const {
    std::vector<std::string> out;
    for (const auto& d : screen_->displays())
      if (d.position == position) out.push_back(d.field);
    return out;
  }

  std::string moduleLog() const {
    std::ifstream in(log_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  testsupport::TempFolder temp_;  // drive O:
  fs::path drive_, folder_, log_;
  recfile::MemoryScreen* screen_ = nullptr;
};

TEST_F(SalvageRunTest, RecordsAcrossFileBoundariesAreWrittenOnceWhole) {
  Bytes stream = noise(12000, 1);
  // Files: 1500, 0 (empty), missing, 2000, 1, 3000, 2499, 500, missing, 2500 bytes.
  const std::vector<std::size_t> lengths = {1500, 0, kMissing, 2000, 1, 3000, 2499, 500, kMissing, 2500};
  plant(stream, 1100, 10);  // from file 1 across the empty and missing files into file 4
  plant(stream, 3300, 11);  // file 4 across the 1-byte file 5 into file 6
  plant(stream, 6600, 12);  // inside file 6
  plant(stream, 8700, 13);  // file 7 across file 8 (500 bytes) into file 10
  writeFiles(stream, lengths);

  EXPECT_EQ(run(), 0);
  const auto expected = expectedRecords(stream);
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_EQ(outputRecords(), expected);
  // Each record is shown once, its first 480 bytes, before its write.
  const auto records = shown("0701");
  ASSERT_EQ(records.size(), 4u);
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i], expected[i].substr(0, kRecordShown));
  EXPECT_EQ(moduleLog(), "");  // nothing reported
}

// Every input name is shown at "0101", all 265 characters, missing files too.
TEST_F(SalvageRunTest, ShowsEachInputNameAndTheStartTime) {
  writeOneFile(noise(100, 2));
  run();
  const auto names = shown("0101");
  ASSERT_EQ(names.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(names[i].size(), kNameLength);
    EXPECT_EQ(names[i].substr(0, 22), inputFileName(i + 1));
    EXPECT_EQ(names[i].find_first_not_of(' ', 22), std::string::npos);
  }
  EXPECT_EQ(names[0].substr(0, 22), "O:\\TREMALK4\\dorn01.BIN");
  EXPECT_EQ(names[9].substr(0, 22), "O:\\TREMALK4\\dorn10.BIN");
  const auto start = shown("0301");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0].size(), 8u);
  EXPECT_EQ(start[0].find_first_not_of("0123456789"), std::string::npos);
  // The start time is shown before the first name.
  EXPECT_EQ(screen_->displays().front().position, "0301");
}

// A key at stream positions 1 to 4 belongs to a record that would begin before the
// stream: nothing is written. At position 5 the record starts with the stream.
class KeyAtTheStart : public SalvageRunTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(KeyAtTheStart, OnlyAWholeRecordIsWritten) {
  const std::size_t cut = GetParam();  // bytes of the record before the stream
  Bytes stream = noise(3000, 3);
  SampleRandom random(30);
  const RecordBytes r = makeArchiveRecord(random);
  std::memcpy(stream.data(), r.data() + cut, kRecordLength - cut);
  writeOneFile(stream);
  run();
  const auto out = outputRecords();
  if (cut == 0) {
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], std::string(reinterpret_cast<const char*>(r.data()), kRecordLength));
  } else {
    EXPECT_TRUE(out.empty()) << "key at position " << 5 - cut;
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, KeyAtTheStart, ::testing::Values(0, 1, 2, 3, 4));

// At the end of the stream: a record whose last byte is the stream's last is written;
// one that the stream cuts short is not, not even with blanks for its tail.
class RecordAtTheEnd : public SalvageRunTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(RecordAtTheEnd, IsWrittenOnlyWhole) {
  const std::size_t missing = GetParam();  // bytes of the record after the stream's end
  Bytes stream = noise(4000, 4);
  SampleRandom random(40);
  const RecordBytes r = makeArchiveRecord(random);
  std::memcpy(stream.data() + stream.size() - (kRecordLength - missing), r.data(), kRecordLength - missing);
  // The last file ends the stream, so the record crosses from file 9 into file 10.
  std::vector<std::size_t> lengths(10, kMissing);
  lengths[8] = 3500;
  lengths[9] = 500;
  writeFiles(stream, lengths);
  run();
  const auto out = outputRecords();
  if (missing == 0) {
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], std::string(reinterpret_cast<const char*>(r.data()), kRecordLength));
  } else {
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(shown("0701").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Tails, RecordAtTheEnd, ::testing::Values(0, 1, 99, 827));

// Records around the carry-overs of the window (after 5,000,000 bytes, then every
// 4,999,000): ending on the last byte of the full window, crossing it, beginning in the
// 1,000 bytes kept, and with keys in the last 172 key positions that a full window
// examines (written a second time by a scan of the whole window after its carry-over).
TEST_F(SalvageRunTest, RecordsAroundTheCarryOversAreWrittenOnceWhole) {
  const std::size_t second = kWindow + kCarryStep;  // stream offset of the second carry-over
  Bytes stream = noise(second + 300000, 5);
  std::uint64_t seed = 50;
  for (std::size_t at : {kWindow - 2900, kWindow - 905, kWindow - 50, kWindow + 1500, second - 3000,
                         second - kRecordLength, second + 10})
    plant(stream, at, seed++);
  // Two files: the first ends inside the 1,000 bytes kept at the first carry-over.
  std::vector<std::size_t> lengths(10, kMissing);
  lengths[0] = kWindow + 500;
  lengths[1] = stream.size() - lengths[0];
  writeFiles(stream, lengths);

  EXPECT_EQ(run(), 0);
  const auto expected = expectedRecords(stream);
  ASSERT_EQ(expected.size(), 7u);
  EXPECT_EQ(outputRecords(), expected);
  EXPECT_EQ(shown("0701").size(), 7u);
}

// A dump full of records over several windows: the records are written from the window
// while the reading goes on (the two storage areas of the window taken in turn), and the
// output is every record once, whole, in stream order, as a plain reading finds them; also
// when the output is a FIFO whose reader reads slowly, so that the writing lags the reading
// by more than a window and an area must wait for its records to be written before it is
// filled again.
class DenseDump : public SalvageRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DenseDump, OverManyWindowsIsWrittenWhole) {
  const bool slowReader = GetParam();
  Bytes stream = noise(4 * kWindow + 123'457, 21);
  SampleRandom slack(22);
  std::uint64_t seed = 5000;
  for (std::size_t at = 3; at + kRecordLength <= stream.size(); at += kRecordLength + slack.next() % 9)
    plant(stream, at, seed++);
  const std::size_t part = stream.size() / 3;
  writeFiles(stream, {part, kMissing, part + 1, stream.size() - 2 * part - 1, kMissing, kMissing, kMissing, kMissing,
                      kMissing, kMissing});
  const fs::path output = folder_ / "ARGTELEN.SEQ";
  std::string received;
  std::thread reader;
  if (slowReader) {
    ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
    reader = std::thread([&] {
      const int fd = ::open(output.c_str(), O_RDONLY);  // waits for the run's open
      char buffer[256 * 1024];
      for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        received.append(buffer, static_cast<std::size_t>(got));
        ::usleep(2000);
      }
      if (fd >= 0) ::close(fd);
    });
  }
  EXPECT_EQ(run(), 0);
  if (reader.joinable()) reader.join();
  const auto expected = expectedRecords(stream);
  EXPECT_GT(expected.size(), 20'000u);
  std::string all;
  for (const auto& r : expected) all += r;
  if (slowReader) {
    EXPECT_TRUE(received == all) << received.size() << " bytes received, " << all.size() << " expected";
  } else {
    EXPECT_TRUE(outputRecords() == expected)
        << outputRecords().size() << " records written, " << expected.size() << " expected";
  }
}

INSTANTIATE_TEST_SUITE_P(Outputs, DenseDump, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "FifoReadSlowly" : "File");
});

// The window is searched in parts at once (record starts [0, P), [P, 2P) ...): every record
// is still written once, whole, in stream order, wherever the parts' edges fall: records
// across one edge and across several, starting on an edge or just before it, runs of
// digits whose overlapping candidates straddle an edge, parts of a single start, and edges
// that fall among file ends and carry-overs.
struct EdgeCase {
  const char* name;
  std::size_t partBytes;
  std::size_t streamBytes;
  std::vector<std::size_t> plants;  // record starts
  bool digitsBefore;                // the 5 bytes before each record are digits
  std::size_t firstFile;            // bytes of file 1; the rest in file 2 (0: one file)
};

class RecordsAtPartEdges : public SalvageRunTest, public ::testing::WithParamInterface<EdgeCase> {};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

std::string edgeName(const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; }

TEST_P(RecordsAtPartEdges, AreWrittenOnceWhole) {
  const EdgeCase c = GetParam();
  Bytes stream = noise(c.streamBytes, 19);
  std::uint64_t seed = 1900;
  for (std::size_t at : c.plants) {
    plant(stream, at, seed++);
    if (c.digitsBefore) std::memcpy(stream.data() + at - 5, "91234", 5);
  }
  if (c.firstFile == 0) {
    writeOneFile(stream);
  } else {
    std::vector<std::size_t> lengths(10, kMissing);
    lengths[0] = c.firstFile;
    lengths[1] = stream.size() - c.firstFile;
    writeFiles(stream, lengths);
  }
  EXPECT_EQ(run(c.partBytes), 0);
  const auto expected = expectedRecords(stream);
  ASSERT_EQ(expected.size(), c.plants.size());
  EXPECT_EQ(outputRecords(), expected);
  EXPECT_EQ(shown("0701").size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsAtPartEdges,
    ::testing::Values(EdgeCase{"AcrossOneEdge", 1000, 6000, {400, 1999, 3000, 3900}, false, 0},
                      EdgeCase{"AcrossTwoEdges", 300, 4000, {250, 1200, 2099}, false, 0},
                      EdgeCase{"OverlappingCandidatesAtAnEdge", 1000, 6000, {1000, 2999, 4001}, true, 0},
                      EdgeCase{"PartsOfOneStart", 1, 3000, {5, 1000}, true, 0},
                      EdgeCase{"EdgesAmongFileEndsAndCarryOvers",
                               333333,
                               kWindow + 60000,
                               {333333 - 400, kWindow - 2900, kWindow - 905, kWindow - 50, kWindow + 1500},
                               false,
                               kWindow + 500}),
    edgeName);

// A stream whose 5,000,000th byte is the last byte of a file: the carry-over happens on
// that byte, and a record crossing into the next file is still written once.
TEST_F(SalvageRunTest, WindowFullOnTheLastByteOfAFile) {
  Bytes stream = noise(kWindow + 3000, 6);
  plant(stream, kWindow - 300, 60);
  plant(stream, kWindow - kRecordLength - 400, 61);
  std::vector<std::size_t> lengths(10, kMissing);
  lengths[0] = kWindow;
  lengths[1] = 0;
  lengths[2] = 3000;
  writeFiles(stream, lengths);
  run();
  const auto expected = expectedRecords(stream);
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_EQ(outputRecords(), expected);
}

// Which scan writes a record near the end of the full window: the carry-over's scan looks
// at keys up to position 4,999,176, so a record that ends on the window's last byte, or
// after it, is written by the scan after the carry-over, among the bytes kept; it is
// shown after the next progress display (buffer position 100,000 again).
struct CarryCase {
  std::size_t start;  // stream offset of the record
  bool byCarryOverScan;
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << "record at " << c.start; }

class RecordAtTheCarryOver : public SalvageRunTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(RecordAtTheCarryOver, IsWrittenByTheScanThatReachesIt) {
  const CarryCase c = GetParam();
  Bytes stream = noise(kWindow + 150000, 11);
  plant(stream, c.start, 110);
  writeOneFile(stream);
  run();
  ASSERT_EQ(outputRecords(), expectedRecords(stream));
  ASSERT_EQ(outputRecords().size(), 1u);
  // The display of the record, and the first progress display after the carry-over.
  std::ptrdiff_t record = -1, progressAfterCarry = -1;
  int hundredThousands = 0;
  const auto& displays = screen_->displays();
  for (std::size_t i = 0; i < displays.size(); ++i) {
    if (displays[i].position == "0701") record = static_cast<std::ptrdiff_t>(i);
    if (displays[i].position == "0201" && displays[i].field == "000000100000" && ++hundredThousands == 2)
      progressAfterCarry = static_cast<std::ptrdiff_t>(i);
  }
  ASSERT_GE(record, 0);
  ASSERT_GE(progressAfterCarry, 0);
  EXPECT_EQ(record < progressAfterCarry, c.byCarryOverScan) << "record at " << c.start;
}

INSTANTIATE_TEST_SUITE_P(Starts, RecordAtTheCarryOver,
                         ::testing::Values(CarryCase{kWindow - 3000, true},
                                           CarryCase{kWindow - kRecordLength - 1, true},  // key at 4,999,176
                                           CarryCase{kWindow - kRecordLength, false},     // key at 4,999,177
                                           CarryCase{kWindow - 500, false}));

// Progress at every 100,000th buffer position, with the counters as they stood there;
// after a carry-over the position goes on from 1000, so the next comes 99,000 bytes on.
TEST_F(SalvageRunTest, ProgressAtEveryHundredThousandthPosition) {
  const std::size_t total = kWindow + 250000;
  std::vector<std::size_t> lengths(10, kMissing);
  lengths[0] = 150000;
  lengths[1] = total - 150000;
  writeFiles(noise(total, 7), lengths);
  run();
  const auto positions = shown("0201");
  const auto fileBytes = shown("0221");
  const auto totals = shown("0241");
  const auto figures = shown("0261");
  // 50 displays up to the full window, then 100,000 and 200,000 after the carry-over
  // (stream bytes 5,099,000 and 5,199,000).
  ASSERT_EQ(positions.size(), 52u);
  ASSERT_EQ(totals.size(), 52u);
  EXPECT_EQ(positions[0], "000000100000");
  EXPECT_EQ(fileBytes[0], "000000100000");
  EXPECT_EQ(totals[0], "000000100000");
  EXPECT_EQ(figures[0], "  0.000100");
  EXPECT_EQ(positions[1], "000000200000");
  EXPECT_EQ(fileBytes[1], "000000050000");  // the second file began at 150,000
  EXPECT_EQ(positions[49], "000005000000");
  EXPECT_EQ(totals[49], "000005000000");
  EXPECT_EQ(positions[50], "000000100000");
  EXPECT_EQ(totals[50], "000005099000");
  EXPECT_EQ(fileBytes[50], "000004949000");
  EXPECT_EQ(figures[50], "  0.005099");
  EXPECT_EQ(positions[51], "000000200000");
  EXPECT_EQ(totals[51], "000005199000");
  // The four progress fields come in order and are marked as progress.
  std::vector<std::string> order;
  for (const auto& d : screen_->displays()) {
    if (d.kind == recfile::DisplayKind::Progress) order.push_back(d.position);
  }
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
            (std::vector<std::string>{"0201", "0221", "0241", "0261"}));
}

// Where the fields stand on the screen.
TEST_F(SalvageRunTest, ScreenPositions) {
  Bytes stream = noise(300000, 8);
  plant(stream, 250000, 80);
  writeOneFile(stream);
  run();
  EXPECT_EQ(screen_->at(1, 1, 22), "O:\\TREMALK4\\dorn10.BIN");
  EXPECT_EQ(screen_->at(2, 1, 12), "000000300000");
  EXPECT_EQ(screen_->at(2, 21, 12), "000000300000");
  EXPECT_EQ(screen_->at(2, 41, 12), "000000300000");
  EXPECT_EQ(screen_->at(2, 61, 10), "  0.000300");
  EXPECT_EQ(screen_->at(3, 1, 8), shown("0301").at(0));
  EXPECT_EQ(screen_->at(7, 1, 80), std::string(reinterpret_cast<const char*>(stream.data() + 250000), 80));
}

TEST_F(SalvageRunTest, MissingAndEmptyInputFilesAreSkipped) {
  // No input file at all, then only empty ones: an empty output, no report.
  run();
  EXPECT_TRUE(fs::exists(folder_ / "ARGTELEN.SEQ"));
  EXPECT_EQ(fs::file_size(folder_ / "ARGTELEN.SEQ"), 0u);
  writeFiles({}, std::vector<std::size_t>(10, 0));
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(fs::file_size(folder_ / "ARGTELEN.SEQ"), 0u);
  EXPECT_TRUE(shown("0201").empty());
  EXPECT_EQ(moduleLog(), "");
}

TEST_F(SalvageRunTest, TheOutputFileIsReplacedOnEachRun) {
  Bytes stream = noise(2000, 9);
  plant(stream, 100, 90);
  writeOneFile(stream);
  run();
  run();
  EXPECT_EQ(outputRecords().size(), 1u);
}

// The output file cannot be created: the open is reported through vardelum with eight
// parameters, its result becomes the return code, and the run goes on, showing the
// records whose writes fail.
enum class Unwritable { FolderInPlaceOfTheFile, NoOutputFolder, ReadOnlyFolder };

std::string unwritableName(const ::testing::TestParamInfo<Unwritable>& info) {
  static const char* const names[] = {"FolderInPlaceOfTheFile", "NoOutputFolder", "ReadOnlyFolder"};
  return names[static_cast<int>(info.param)];
}

class OutputThatCannotBeOpened : public SalvageRunTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(OutputThatCannotBeOpened, IsReportedThroughVardelum) {
  Bytes stream = noise(2000, 10);
  plant(stream, 500, 100);
  std::size_t recordsShown = 1;
  switch (GetParam()) {
    case Unwritable::FolderInPlaceOfTheFile:
      fs::create_directory(folder_ / "ARGTELEN.SEQ");
      writeOneFile(stream);
      break;
    case Unwritable::NoOutputFolder:  // and so no input either
      fs::remove(folder_);
      recordsShown = 0;
      break;
    case Unwritable::ReadOnlyFolder:
      if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
      writeOneFile(stream);
      fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
      break;
  }

  EXPECT_EQ(run(), 37);
  EXPECT_EQ(shown("0701").size(), recordsShown);
  const std::string log = moduleLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;  // the open only; the close calls nothing
  EXPECT_NE(
      log.find("vardelum call=1 CommonArea(394)=[] StatusOperation(2)=[OP] ProgramTag(8)=[BREVASTO] "
               "FileText(150)=[ARGTELEN: O:\\\\tremalk4\\\\ARGTELEN.SEQ] ExtraText(150)=[] StatusText(12)=[status-3/"),
      std::string::npos)
      << log;
  EXPECT_NE(log.find("StatusKey(1)=[3] StatusDetail(3)=[000] result=37"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputThatCannotBeOpened,
                         ::testing::Values(Unwritable::FolderInPlaceOfTheFile, Unwritable::NoOutputFolder,
                                           Unwritable::ReadOnlyFolder),
                         unwritableName);

// A full disk: the output opens, but its records cannot be written. The first lost write
// is reported, once, so the return code does not say the salvage succeeded.
TEST_F(SalvageRunTest, RecordsLostOnAFullDiskAreReportedOnce) {
  Bytes stream = noise(4000, 11);
  plant(stream, 500, 100);
  plant(stream, 2000, 101);
  writeOneFile(stream);
  fs::create_symlink("/dev/full", folder_ / "ARGTELEN.SEQ");

  EXPECT_EQ(run(), 37);
  EXPECT_EQ(shown("0701").size(), 2u);
  const std::string log = moduleLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("StatusOperation(2)=[WR] ProgramTag(8)=[BREVASTO] FileText(150)=[ARGTELEN: "), std::string::npos)
      << log;
}

// An input name that is the output file itself, by a link or by another name, is an
// unreadable input: nothing of it is stored, and the output holds the records of the
// other inputs once each (it does not grow by reading itself).
enum class OwnOutput { SymbolicLink, HardLink };

class OutputAsAnInput : public SalvageRunTest, public ::testing::WithParamInterface<OwnOutput> {};

TEST_P(OutputAsAnInput, IsAnUnreadableInput) {
  // More records in file 1 than the output keeps buffered, so that part of them is in the
  // output file when file 2 is opened.
  constexpr std::size_t kFirst = 400 * 900;
  Bytes stream = noise(kFirst + 3000, 12);
  for (std::size_t i = 0; i < 400; ++i) plant(stream, i * 900, 1200 + i);
  plant(stream, kFirst + 1000, 121);
  std::vector<std::size_t> lengths(10, kMissing);
  lengths[0] = kFirst;
  lengths[2] = 3000;
  writeFiles(stream, lengths);
  if (GetParam() == OwnOutput::SymbolicLink) {
    fs::create_symlink("ARGTELEN.SEQ", input(2));
  } else {
    std::ofstream(folder_ / "ARGTELEN.SEQ").put('x');  // there before the run: the open keeps its inode
    fs::create_hard_link(folder_ / "ARGTELEN.SEQ", input(2));
  }
  EXPECT_EQ(run(), 0);
  const auto expected = expectedRecords(stream);
  ASSERT_EQ(expected.size(), 401u);
  EXPECT_EQ(fs::file_size(folder_ / "ARGTELEN.SEQ"), expected.size() * kRecordLength);
  EXPECT_TRUE(outputRecords() == expected);
  EXPECT_EQ(moduleLog(), "");
}

INSTANTIATE_TEST_SUITE_P(Links, OutputAsAnInput, ::testing::Values(OwnOutput::SymbolicLink, OwnOutput::HardLink));

// How the test treats the program's screen (its standard output, a pipe).
enum class Screen {
  Read,
  // Never read: the pipe is one page long and holds all but kScreenRoom bytes from the
  // start, so that the first lines fit and the first record line finds it full.
  NeverRead,
};
constexpr std::size_t kScreenRoom = 256;

// The program itself, started as a process with its standard output on a pipe.
// `inChild` runs in the new process before the program starts (a resource limit, say).
class BrevastoProcess {
 public:
  explicit BrevastoProcess(const std::vector<std::pair<std::string, std::string>>& environment = {},
                           const std::function<void()>& inChild = {}, Screen screen = Screen::Read) {
    int out[2];
    if (::pipe(out) != 0) return;
    if (screen == Screen::NeverRead) {
      const int size = ::fcntl(out[1], F_SETPIPE_SZ, 4096);
      if (size <= static_cast<int>(kScreenRoom)) return;
      const std::string filler(static_cast<std::size_t>(size) - kScreenRoom, '-');
      if (::write(out[1], filler.data(), filler.size()) != static_cast<ssize_t>(filler.size())) return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
      if (inChild) inChild();
      ::execl(BREVASTO_PROGRAM, BREVASTO_PROGRAM, static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    ::close(out[1]);
    output_ = ::fdopen(out[0], "r");
  }
  ~BrevastoProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    closeScreen();
  }
  // Lines of its output up to and including the first that begins with `prefix`
  // (all of them when none does).
  std::string readUntil(const std::string& prefix) {
    std::string text;
    char line[1024];
    while (output_ != nullptr && std::fgets(line, sizeof line, output_) != nullptr) {
      text += line;
      if (std::string_view(line).starts_with(prefix)) break;
    }
    return text;
  }
  // The reader of its screen goes away.
  void closeScreen() {
    if (output_ != nullptr) std::fclose(output_);
    output_ = nullptr;
  }
  // Its wait status, once it has ended.
  int wait() {
    int status = -1;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  // Its wait status when it ends within `seconds`; else it is killed and -1 is returned.
  int waitAtMost(int seconds) {
    for (int tenths = 0; pid_ > 0; ++tenths) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      if (tenths >= seconds * 10) break;
      ::usleep(100 * 1000);
    }
    return -1;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::FILE* output_ = nullptr;
};

std::string describe(int status) {
  if (status == -1) return "still running";
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return "exit status " + std::to_string(WEXITSTATUS(status));
}

// vardelum written in COBOL that sets its return code and ends the run with STOP RUN,
// called on an output that cannot be opened: the program ends with that return code,
// not with a crash in its own process end.
TEST_F(SalvageRunTest, VardelumThatStopsTheRunEndsItWithItsReturnCode) {
#ifndef BREVASTO_STOPRUN_MODULE_DIR
  GTEST_SKIP() << "cobc was not found when the project was built";
#else
  Bytes stream = noise(3000, 13);
  plant(stream, 100, 130);
  writeOneFile(stream);
  fs::create_directory(folder_ / "ARGTELEN.SEQ");
  BrevastoProcess program({std::pair<std::string, std::string>{"QUINTREL_MODULE_PATH", BREVASTO_STOPRUN_MODULE_DIR}});
  program.readUntil("never");
  const int status = program.wait();
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 9);
#endif
}

// SIGTERM while the program waits for input (a FIFO with no data yet): the exit routine
// closes the files, so the output holds every record shown at "0701" before the signal,
// whole, and the program ends with SIGTERM's own status.
TEST_F(SalvageRunTest, SigtermKeepsEveryRecordShown) {
  Bytes stream = noise(9000, 14);
  for (std::size_t at : {100u, 2000u, 5000u}) plant(stream, at, at);
  writeOneFile(stream);
  ASSERT_EQ(::mkfifo(input(2).c_str(), 0600), 0);
  const int fifo = ::open(input(2).c_str(), O_RDWR);  // a writer that sends nothing
  ASSERT_GE(fifo, 0);
  BrevastoProcess program;
  const std::string before = program.readUntil("0101: O:\\TREMALK4\\dorn02.BIN");
  ASSERT_NE(before.find("dorn02.BIN"), std::string::npos) << before;
  ::usleep(200 * 1000);  // into its read of the FIFO
  ::kill(program.pid(), SIGTERM);
  const std::string after = program.readUntil("never");
  const int status = program.wait();
  ::close(fifo);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  const auto written = outputRecords();
  EXPECT_EQ(written, expectedRecords(stream));
  // Every record shown is in the file.
  const std::string shownText = before + after;
  std::size_t shownRecords = 0;
  for (std::size_t at = shownText.find("0701: "); at != std::string::npos; at = shownText.find("0701: ", at + 1)) {
    const std::string key = shownText.substr(at + 6 + kKeyOffset, kKeyLength);
    ++shownRecords;
    EXPECT_TRUE(std::any_of(written.begin(), written.end(), [&](const std::string& r) {
      return r.compare(kKeyOffset, kKeyLength, key) == 0;
    })) << key;
  }
  EXPECT_GE(shownRecords, 1u);
}

// `brevasto | head -3`: the reader of its screen goes away while records wait in the output's
// buffer. The run ends as on SIGTERM: the exit routine closes the files, so the output holds
// the records found, whole, and the program ends with SIGPIPE's own status.
TEST_F(SalvageRunTest, ScreenReaderGoneEndsLikeASignal) {
  Bytes stream = noise(9000, 16);
  for (std::size_t at : {100u, 2000u, 5000u}) plant(stream, at, 1600 + at);
  writeOneFile(stream);
  ASSERT_EQ(::mkfifo(input(2).c_str(), 0600), 0);
  BrevastoProcess program;
  program.readUntil("0101: O:\\TREMALK4\\dorn02.BIN");
  program.closeScreen();
  // Once the run has file 2 open, that file ends; the next display finds no reader.
  int fifo = -1;
  for (int tries = 0; tries < 200 && fifo < 0; ++tries) {
    fifo = ::open(input(2).c_str(), O_WRONLY | O_NONBLOCK);
    if (fifo < 0) ::usleep(50 * 1000);
  }
  ASSERT_GE(fifo, 0);
  ::close(fifo);
  const int status = program.waitAtMost(20);
  ASSERT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << describe(status);
  EXPECT_EQ(outputRecords(), expectedRecords(stream));
}

// A screen whose reader has stopped reading (the pipe full, still open): the program waits
// for it only until a signal that ends the run, at most a second after the signal, and
// then ends with the signal's status and whole records in the output.
class SignalOnAScreenNobodyReads : public SalvageRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalOnAScreenNobodyReads, EndsTheRunWithTheSignal) {
  const int signal = GetParam();
  constexpr std::size_t kRecords = 50;
  Bytes stream = noise(kRecords * 830 + 1000, 19);
  for (std::size_t i = 0; i < kRecords; ++i) plant(stream, i * 830, 1900 + i);
  writeOneFile(stream);
  BrevastoProcess program({}, {}, Screen::NeverRead);
  ASSERT_GT(program.pid(), 0);
  ::usleep(300 * 1000);  // into its wait for the screen (it cannot end before the signal)
  ::kill(program.pid(), signal);
  const int status = program.waitAtMost(10);
  ASSERT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == signal) << describe(status);
  const auto expected = expectedRecords(stream);
  const auto written = outputRecords();
  ASSERT_LE(written.size(), expected.size());
  EXPECT_EQ(written, std::vector<std::string>(expected.begin(), expected.begin() + written.size()));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalOnAScreenNobodyReads, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Makes this process one that can start no thread: a process-count limit of 1 for a user
// that owns it, as `ulimit -u` does for a service account. Root is not bound by the limit,
// so as root the process first becomes the unprivileged user `nobody`. False when that
// cannot be done here.
constexpr uid_t kNobody = 65534;
bool limitToOneProcess() {
  if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
    return false;
  const rlimit one{1, 1};
  return ::setrlimit(RLIMIT_NPROC, &one) == 0;
}

// Whether a process under limitToOneProcess() really cannot start a thread here.
bool threadsCanBeRefused() {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!limitToOneProcess()) std::_Exit(1);
    pthread_t thread;
    std::_Exit(::pthread_create(
                   &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) == EAGAIN
                   ? 0
                   : 1);
  }
  int status = -1;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// No helper thread can start (a process-count limit): the run searches and writes on its
// own thread, and writes the same records as with its helpers, across files and carry-overs.
TEST_F(SalvageRunTest, WithoutHelperThreadsWritesTheSameRecords) {
  if (!threadsCanBeRefused()) GTEST_SKIP() << "cannot make thread creation fail here";
  Bytes stream = noise(kWindow + 400'000, 20);
  for (std::size_t at = 1000; at + kRecordLength < stream.size(); at += 37'000) plant(stream, at, 2000 + at);
  for (std::size_t i = 0; i < 300; ++i) plant(stream, kCarryStep - 150'000 + i * 830, 3000 + i);
  const std::size_t third = stream.size() / 3;
  writeFiles(stream, {third, third, stream.size() - 2 * third, kMissing, kMissing, kMissing, kMissing, kMissing,
                      kMissing, kMissing});
  if (::geteuid() == 0) {
    for (const auto& entry : fs::recursive_directory_iterator(drive_))
      ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
    ASSERT_EQ(::chown(drive_.c_str(), kNobody, kNobody), 0);
  }
  BrevastoProcess program({}, [] {
    if (!limitToOneProcess()) std::_Exit(126);
  });
  const std::string log = program.readUntil("never");
  const int status = program.wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(status) << "\n" << log.substr(0, 2000);
  const auto expected = expectedRecords(stream);
  EXPECT_GT(expected.size(), 300u);
  EXPECT_EQ(outputRecords(), expected);
}

// Under a file-size limit (a quota, a container's limit) the output fills up like a full
// disk: it keeps its whole records, the failure is reported once through vardelum, and the
// program ends with vardelum's result.
TEST_F(SalvageRunTest, FileSizeLimitIsLikeAFullDisk) {
  constexpr std::size_t kFit = 10;
  Bytes stream = noise(30 * 900, 17);
  for (std::size_t i = 0; i < 30; ++i) plant(stream, i * 900, 1700 + i);
  writeOneFile(stream);
  BrevastoProcess program({}, [] {
    const rlimit limit{kFit * kRecordLength + 100, kFit * kRecordLength + 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  program.readUntil("never");
  const int status = program.wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 37) << describe(status);
  const auto expected = expectedRecords(stream);
  EXPECT_EQ(outputRecords(), std::vector<std::string>(expected.begin(), expected.begin() + kFit));
  const std::string log = moduleLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("StatusOperation(2)=[WR]"), std::string::npos) << log;
}

// ARGTELEN.SEQ is a FIFO and its reader stops reading, so the output blocks; then SIGTERM.
// The blocked write gives way and the run ends with SIGTERM's status, also when the signal
// comes during the last block's write at the final close; a reader that reads on after the
// signal gets every record. What reaches the FIFO is whole records, in order; no failure is
// reported for writes that a signal ends.
struct BlockedCase {
  const char* name;
  std::size_t records;  // 200: the records fit in one block, written at the final close
  bool readerReadsOn;
};

class SignalOnABlockedOutput : public SalvageRunTest, public ::testing::WithParamInterface<BlockedCase> {};

void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }

std::string blockedName(const ::testing::TestParamInfo<BlockedCase>& info) { return info.param.name; }

TEST_P(SignalOnABlockedOutput, EndsTheRunWithTheSignal) {
  const BlockedCase c = GetParam();
  Bytes stream = noise(c.records * 830 + 1000, 18);
  for (std::size_t i = 0; i < c.records; ++i) plant(stream, i * 830, 1800 + i);
  writeOneFile(stream);
  const fs::path output = folder_ / "ARGTELEN.SEQ";
  ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
  const int reader = ::open(output.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  BrevastoProcess program;
  // The first bytes in the FIFO: the output is being written, and soon blocks.
  int queued = 0;
  for (int tries = 0; tries < 200 && queued == 0; ++tries) {
    ::usleep(50 * 1000);
    ::ioctl(reader, FIONREAD, &queued);
  }
  ASSERT_GT(queued, 0);
  ::usleep(200 * 1000);
  ::kill(program.pid(), SIGTERM);
  std::string received;
  const auto readAvailable = [&] {
    char buffer[65536];
    for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(got));
  };
  int status = -1;
  if (c.readerReadsOn) {
    for (int tenths = 0; tenths < 200 && status == -1; ++tenths) {
      readAvailable();
      status = program.waitAtMost(0);
      if (status == -1) ::usleep(100 * 1000);
    }
    if (status == -1) status = program.waitAtMost(0);
  } else {
    status = program.waitAtMost(20);
  }
  readAvailable();
  ::close(reader);
  ASSERT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << describe(status);
  const auto expected = expectedRecords(stream);
  ASSERT_EQ(expected.size(), c.records);
  ASSERT_EQ(received.size() % kRecordLength, 0u) << received.size();
  const std::size_t whole = received.size() / kRecordLength;
  ASSERT_LE(whole, expected.size());
  for (std::size_t i = 0; i < whole; ++i) {
    ASSERT_EQ(received.substr(i * kRecordLength, kRecordLength), expected[i]) << i;
  }
  if (c.readerReadsOn) {
    EXPECT_EQ(whole, expected.size());
  }
  EXPECT_EQ(moduleLog(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalOnABlockedOutput,
                         ::testing::Values(BlockedCase{"ReaderStoppedAtTheFinalClose", 200, false},
                                           BlockedCase{"ReaderReadsOnAtTheFinalClose", 200, true},
                                           BlockedCase{"ReaderStoppedMidRun", 10200, false}),
                         blockedName);

// Off a terminal the record display at "0701" is shown like progress: a dump full of
// records gives a handful of lines, not one per record, and the last record shown is the
// last one found.
TEST_F(SalvageRunTest, RecordLinesOffATerminalAreFewAndEndWithTheLastRecord) {
  constexpr std::size_t kRecords = 3000;
  Bytes stream = noise(kRecords * 830 + 1000, 15);
  for (std::size_t i = 0; i < kRecords; ++i) plant(stream, i * 830, 1500 + i);
  writeOneFile(stream);
  BrevastoProcess program;
  const std::string log = program.readUntil("never");
  const int status = program.wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  const auto expected = expectedRecords(stream);
  ASSERT_EQ(expected.size(), kRecords);
  EXPECT_EQ(outputRecords().size(), kRecords);
  std::size_t lines = 0;
  std::size_t last = std::string::npos;
  for (std::size_t at = log.find("0701: "); at != std::string::npos; at = log.find("0701: ", at + 1)) {
    ++lines;
    last = at;
  }
  EXPECT_GE(lines, 1u);
  EXPECT_LE(lines, 5u) << "one line per record found";
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(log.substr(last + 6, 13), expected.back().substr(0, 13));
}

TEST(ProgressFigure, GigabytesWithSixDecimals) {
  const struct {
    std::uint64_t bytes;
    const char* figure;
  } cases[] = {
      {0, "  0.000000"},
      {999, "  0.000000"},
      {100000, "  0.000100"},
      {1073741824, "  1.073741"},
      {12345678901, " 12.345678"},
      {100000000000, "100.000000"},
      {999999999999, "999.999999"},
  };
  for (const auto& c : cases) {
    const auto f = ProgressFigure(c.bytes);
    EXPECT_EQ(std::string(f.data(), f.size()), c.figure) << c.bytes;
  }
}

}  // namespace
