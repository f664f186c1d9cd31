/*
 * Checks a fixed-length record file through its public calls. It covers records written one at a
 * time or in runs and read back as the same bytes with no separators, files that end inside a
 * record, replacing an existing file, the statuses given for wrong use, drive-letter names, and a
 * write cut short by a file size limit. The helpers give every test the same byte data, the same
 * reading loop and the same three ways of writing.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/recfile/SequentialFile.h"
#include "tests/support/TempFolder.h"

using recfile::FileStatus;
using recfile::SequentialFile;
namespace status = recfile::status;
using testsupport::TempFolder;

namespace {

// Gives bytes that do not repeat with a short period, so a record taken from a wrong offset shows:
// byte 7 is (7*131 + 1) & 0xFF = 918 & 0xFF = 150, where 7*131 alone gives 149.
std::string pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  return s;
}

// Reads a whole file record by record; returns the bytes and the statuses after the data.
std::string readByRecords(SequentialFile& f, std::vector<std::string>& endStatuses) {
  std::string bytes;
  // One buffer of one record's length is reused for every read and appended after each success.
  std::string record(f.recordLength(), ' ');
  for (;;) {
    const FileStatus st = f.readNext(record.data());
    // Any status but "00" ends the data. One more read is then made, so tests can check what a
    // read after the end gives, for example "10" followed by "46".
    if (!st.is("00")) {
      endStatuses.push_back(st.text());
      endStatuses.push_back(f.readNext(record.data()).text());
      return bytes;
    }
    bytes += record;
  }
}

// The ways of writing records: one write() each; writeRecords() in runs, from where the
// records lie; the same with write-behind.
enum class Writing { EachRecord, Runs, RunsBehind };
constexpr Writing kWritings[] = {Writing::EachRecord, Writing::Runs, Writing::RunsBehind};

// Opens `out` on `name` and writes the records of `data` the given way, the runs of
// uneven lengths and out of order in memory (each record from a copy of its own); then
// closes it. The status of the first operation that failed, "00" when none did.
std::string writeRecordsOf(SequentialFile& out, const std::string& name, const std::string& data, Writing writing) {
  const std::size_t length = out.recordLength();
  const std::size_t records = data.size() / length;
  // Only the first failing status is kept. Later calls still run, so later runs are still written
  // and the file is still closed after a failure.
  FileStatus first = status::Success;
  const auto note = [&](FileStatus st) {
    if (first.successful()) first = st;
  };
  if (writing == Writing::RunsBehind) out.writeBehind();
  note(out.openOutput(name));
  std::vector<std::string> copies;  // kept until the close: write-behind reads them later
  // Reserving keeps emplace_back from reallocating. A reallocation would move the strings and
  // leave the pointers already handed to writeRecords pointing at freed memory.
  copies.reserve(records);
  std::vector<const char*> run;
  // Run lengths follow n -> n*3 % 1100 + 1: 1, 4, 13, 40, 121, 364, 1093. With 1000 records the
  // last run is cut to 1000 - 543 = 457. `at` advances by the cut n before n is replaced.
  for (std::size_t at = 0, n = 1; at < records; at += n, n = n * 3 % 1100 + 1) {
    n = std::min(n, records - at);
    if (writing == Writing::EachRecord) {
      for (std::size_t i = at; i < at + n; ++i) note(out.write(data.data() + i * length));
      continue;
    }
    run.clear();
    for (std::size_t i = at; i < at + n; ++i) run.push_back(copies.emplace_back(data, i * length, length).data());
    note(out.writeRecords(run.data(), run.size()));
  }
  // Only the write-behind way waits for the record count; the other two pass 0.
  note(out.waitForRecords(writing == Writing::RunsBehind ? records : 0));
  note(out.close());
  return first.text();
}

}  // namespace

// Each way of writing is tried with 1000 records of 1, 3 and 828 bytes, so runs cross many record
// boundaries at each length.
TEST(SequentialFile, RecordsWrittenBackToBackReadBackWhole) {
  TempFolder dir;
  for (const Writing writing : kWritings)
    for (std::size_t length : {1u, 3u, 828u}) {
      SCOPED_TRACE(length);
      SCOPED_TRACE(static_cast<int>(writing));
      const std::string name = dir.file("seq" + std::to_string(length));
      const std::string data = pattern(length * 1000);
      SequentialFile out(length);
      ASSERT_EQ(writeRecordsOf(out, name, data, writing), "00");
      EXPECT_EQ(testsupport::readAll(name), data);  // no separators

      SequentialFile in(length);
      ASSERT_EQ(in.openInput(name), status::Success);
      std::vector<std::string> end;
      EXPECT_EQ(readByRecords(in, end), data);
      EXPECT_EQ(end, (std::vector<std::string>{"10", "46"}));
      EXPECT_EQ(in.close(), status::Success);
    }
}

TEST(SequentialFile, FileEndingInsideARecordGivesRuntimeCondition18) {
  TempFolder dir;
  // 1756 bytes are two 828-byte records and 100 bytes of a third. Only the two whole records come
  // back, then "9/018".
  testsupport::writeAll(dir.file("cut"), std::string(828 * 2 + 100, 'x'));
  SequentialFile in(828);
  ASSERT_EQ(in.openInput(dir.file("cut")), status::Success);
  std::vector<std::string> end;
  EXPECT_EQ(readByRecords(in, end).size(), 828u * 2);
  EXPECT_EQ(end, (std::vector<std::string>{"9/018", "46"}));
}

TEST(SequentialFile, ReadRecordsGivesTheSameBytesAsReadNext) {
  TempFolder dir;
  // The file is 614,405 bytes. Chunks of 1000 and 300000 leave a short last call, and 2000000 is
  // larger than the whole file.
  const std::string data = pattern(600 * 1024 + 5);  // more than the run-time's buffer
  testsupport::writeAll(dir.file("bytes"), data);
  for (std::size_t chunk : {1u, 1000u, 300000u, 2000000u}) {
    SCOPED_TRACE(chunk);
    SequentialFile in(1);
    ASSERT_EQ(in.openInput(dir.file("bytes")), status::Success);
    char first = 0;
    // One byte is taken with readNext first, so readRecords must carry on from where readNext
    // stopped.
    ASSERT_EQ(in.readNext(&first), status::Success);  // mixing both ways of reading
    std::string got(1, first);
    std::vector<char> buf(chunk);
    std::size_t count = 0;
    FileStatus st;
    while ((st = in.readRecords(buf.data(), chunk, count)).is("00")) got.append(buf.data(), count);
    EXPECT_EQ(st, status::EndOfFile);
    // A call that reaches the end hands back no records.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(in.readRecords(buf.data(), chunk, count), status::NoNextRecord);
    EXPECT_EQ(got, data);
  }
}

TEST(SequentialFile, ReadRecordsStopsBeforeACutRecord) {
  TempFolder dir;
  // 43 bytes of 4-byte records are ten whole records and 3 bytes more. The first call returns the
  // ten; the second finds only the partial one and returns none.
  testsupport::writeAll(dir.file("cut"), std::string(10 * 4 + 3, 'r'));
  SequentialFile in(4);
  ASSERT_EQ(in.openInput(dir.file("cut")), status::Success);
  std::vector<char> buf(4 * 100);
  std::size_t count = 0;
  EXPECT_EQ(in.readRecords(buf.data(), 100, count), status::Success);
  EXPECT_EQ(count, 10u);
  EXPECT_EQ(in.readRecords(buf.data(), 100, count), status::PartialRecord);
  EXPECT_EQ(count, 0u);
}

TEST(SequentialFile, OutputReplacesAnExistingFile) {
  TempFolder dir;
  testsupport::writeAll(dir.file("old"), std::string(5000, 'o'));
  SequentialFile out(828);
  ASSERT_EQ(out.openOutput(dir.file("old")), status::Success);
  ASSERT_EQ(out.close(), status::Success);
  // Opening for output empties the 5000-byte file even though nothing is written.
  EXPECT_EQ(testsupport::readAll(dir.file("old")), "");
}

TEST(SequentialFile, DestructorKeepsWhatWasWritten) {
  TempFolder dir;
  {
    SequentialFile out(3);
    ASSERT_EQ(out.openOutput(dir.file("kept")), status::Success);
    // There is no close before the scope ends; the bytes must still be in the file after the
    // destructor.
    ASSERT_EQ(out.write("abc"), status::Success);
  }
  EXPECT_EQ(testsupport::readAll(dir.file("kept")), "abc");
}

struct StatusCase {
  const char* what;
  std::function<FileStatus(SequentialFile&, const TempFolder&)> run;
  const char* expected;
};

TEST(SequentialFile, StatusesOfWrongUse) {
  const std::vector<StatusCase> cases = {
      {"open input of a missing file",
       [](SequentialFile& f, const TempFolder& d) { return f.openInput(d.file("none")); }, "35"},
      // "35" is for opens of a file that must exist; an output open that cannot create its file is "30".
      {"open output in a missing folder",
       [](SequentialFile& f, const TempFolder& d) { return f.openOutput(d.file("no/such/x")); }, "30"},
      {"open output below a file",
       [](SequentialFile& f, const TempFolder& d) {
         testsupport::writeAll(d.file("plain"), "abc");
         return f.openOutput(d.file("plain/x"));
       },
       "30"},
      {"open input of a folder", [](SequentialFile& f, const TempFolder& d) { return f.openInput(d.path().string()); },
       "30"},
      {"open output on a folder",
       [](SequentialFile& f, const TempFolder& d) { return f.openOutput(d.path().string()); }, "30"},
      {"blank name", [](SequentialFile& f, const TempFolder&) { return f.openInput(std::string(265, ' ')); }, "31"},
      {"read when not open",
       [](SequentialFile& f, const TempFolder&) {
         char c;
         return f.readNext(&c);
       },
       "47"},
      {"write when not open", [](SequentialFile& f, const TempFolder&) { return f.write("x"); }, "48"},
      {"close when not open", [](SequentialFile& f, const TempFolder&) { return f.close(); }, "42"},
      {"write on an input file",
       [](SequentialFile& f, const TempFolder& d) {
         testsupport::writeAll(d.file("in"), "abc");
         f.openInput(d.file("in"));
         return f.write("x");
       },
       "48"},
      {"read on an output file",
       [](SequentialFile& f, const TempFolder& d) {
         f.openOutput(d.file("out"));
         char c;
         return f.readNext(&c);
       },
       "47"},
      {"open twice",
       [](SequentialFile& f, const TempFolder& d) {
         f.openOutput(d.file("out"));
         return f.openOutput(d.file("out"));
       },
       "41"},
      {"read past the end of an empty file",
       [](SequentialFile& f, const TempFolder& d) {
         testsupport::writeAll(d.file("empty"), "");
         f.openInput(d.file("empty"));
         char c;
         return f.readNext(&c);
       },
       "10"},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    // Each case gets its own folder and file object, so an open left by one case cannot change the
    // status of the next.
    SequentialFile f(1);
    EXPECT_EQ(c.run(f, dir).text(), c.expected) << c.what;
  }
}

TEST(SequentialFile, WindowsNamesGoThroughTheDriveMapping) {
  TempFolder dir;
  std::filesystem::create_directories(dir.path() / "TREMALK4");
  testsupport::writeAll(dir.file("TREMALK4/dorn01.BIN"), "xyz");
  ::setenv("QUINTREL_DRIVE_O", dir.path().c_str(), 1);
  // The name is padded with spaces to 265 bytes like a blank-filled field. Its case differs from
  // the folder and file on disk, and the resolved path must take the spelling on disk.
  std::string field = "O:\\tremalk4\\DORN01.bin";
  field.resize(265, ' ');
  SequentialFile in(1);
  ASSERT_EQ(in.openInput(field), status::Success);
  EXPECT_EQ(in.path(), dir.file("TREMALK4/dorn01.BIN"));
  ::unsetenv("QUINTREL_DRIVE_O");
}

// A write that fails part-way (the file may grow no further: a full disk, here a file size
// limit) leaves whole records only: the file is cut back to its last whole record, and the
// records written later stay aligned. It holds exactly the first records that fit.
TEST(SequentialFile, WriteFailingPartWayLeavesWholeRecords) {
  constexpr std::size_t kLength = 828;
  constexpr std::size_t kRecords = 1000;
  const std::string data = pattern(kLength * kRecords);
  for (const Writing writing : kWritings)
    for (std::size_t limit : {std::size_t{1000}, 5 * kLength, std::size_t{300000}}) {
      SCOPED_TRACE(limit);
      SCOPED_TRACE(static_cast<int>(writing));
      TempFolder dir;
      const std::string name = dir.file("out.seq");
      // The limit is set in a child because a file size limit and an ignored signal apply to the
      // whole process.
      const pid_t child = ::fork();
      if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // past the limit write() fails with EFBIG
        const rlimit fileSize{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        SequentialFile out(kLength);
        // _Exit ends the child without running the test framework's cleanup or destructors
        // inherited from the parent; only the exit code reports back.
        std::_Exit(writeRecordsOf(out, name, data, writing) == "34" ? 0 : 1);  // the failure must show in a status
      }
      int wstatus = 0;
      ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
      EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) << "no write gave 34";
      const std::string written = testsupport::readAll(name);
      // Limits of 1000, 4140 and 300000 bytes give 828, 4140 and 299736: one, five and 362 whole
      // records.
      const std::size_t whole = limit / kLength * kLength;
      EXPECT_EQ(written.size(), whole);
      EXPECT_TRUE(written == data.substr(0, whole));
    }
}
