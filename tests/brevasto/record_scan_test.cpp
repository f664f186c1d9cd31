// The field tests of an archive record and the search for records in a run of bytes.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "brevasto/CheckRecord.h"
#include "brevasto/RecordSearch.h"
#include "brevasto/SampleRecords.h"

namespace {

using namespace brevasto;

// The seed picks the sample record that makeArchiveRecord builds; 42 is the default when a test
// needs just one.
RecordBytes passingRecord(std::uint64_t seed = 42) {
  SampleRandom random(seed);
  return makeArchiveRecord(random);
}

// Fifty generated records must pass: firstFailedTest gives 0 when no field test fails, and
// CheckRecord must agree with it.
TEST(CheckRecord, MadeRecordsPassBothReadings) {
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    const RecordBytes r = passingRecord(seed);
    EXPECT_EQ(firstFailedTest(r.data()), 0) << "seed " << seed;
    EXPECT_TRUE(CheckRecord(r.data())) << "seed " << seed;
  }
}

// One failing byte per case: every test, in every place of its field, with bytes around
// the edges of '0'..'9'; the test that fails first is the one broken.
TEST(CheckRecord, EachFieldTestFailsOnOneByte) {
  // Seed test * 100 + variant gives each case its own seed: test 3, variant 7 uses seed 307, and
  // variants stay under 100, so no two cases share one.
  for (int test = 1; test <= kTestCount; ++test) {
    for (unsigned variant = 0; variant < 40; ++variant) {
      RecordBytes r = passingRecord(test * 100 + variant);
      breakFieldTest(r, test, variant);
      EXPECT_EQ(firstFailedTest(r.data()), test) << "test " << test << " variant " << variant;
      EXPECT_FALSE(CheckRecord(r.data())) << "test " << test << " variant " << variant;
    }
  }
}

struct ByteCase {
  // Counted from 1 like the record's columns, so the test writes to index column - 1.
  std::size_t column;  // 1-based
  unsigned char byte;
  int failedTest;  // 0: passes
};

class OneByte : public ::testing::TestWithParam<ByteCase> {};

TEST_P(OneByte, GivesTheVerdict) {
  const ByteCase c = GetParam();
  RecordBytes r = passingRecord();
  r[c.column - 1] = c.byte;
  EXPECT_EQ(firstFailedTest(r.data()), c.failedTest);
  EXPECT_EQ(CheckRecord(r.data()), c.failedTest == 0);
}

// Column 14 accepts '1' and '3' but fails '0' and '4' under test 2, and a blank under test 1. In
// the second group, each case changes a column that no test reads, so each must still pass.
INSTANTIATE_TEST_SUITE_P(Fields, OneByte,
                         ::testing::Values(ByteCase{14, '1', 0}, ByteCase{14, '3', 0}, ByteCase{14, '0', 2},
                                           ByteCase{14, '4', 2}, ByteCase{14, ' ', 1}, ByteCase{28, '0', 0},
                                           ByteCase{28, '1', 0}, ByteCase{28, '2', 6}, ByteCase{28, 'A', 5},
                                           ByteCase{29, '9', 8}, ByteCase{29, 0x00, 7}, ByteCase{57, '/', 12},
                                           ByteCase{57, ':', 12}, ByteCase{162, ' ', 13}, ByteCase{193, 0xB9, 16},
                                           ByteCase{242, 0xF9, 17}, ByteCase{550, 'p', 18}, ByteCase{702, '.', 22},
                                           ByteCase{711, '-', 23},
                                           // Bytes that are not tested, however odd.
                                           ByteCase{1, 0x00, 0}, ByteCase{58, 0xFF, 0}, ByteCase{161, 'x', 0},
                                           ByteCase{549, 0x00, 0}, ByteCase{619, ' ', 0}, ByteCase{828, 0x80, 0}));

// The last character of each signed number: plain digits and 'p'..'y' (negative 0..9)
// pass; a blank, a point, a separate sign and every other overpunch convention fail.
TEST(CheckRecord, SignedForms) {
  const struct {
    std::size_t column;  // first column of the field
    int test;
  } fields[] = {{712, 24}, {526, 25}, {551, 26}, {601, 27}};
  const std::string accepted = "0123456789pqrstuvwxy";
  // The lengths 17 and 5 are given so that the leading NUL of the second part is kept instead of
  // ending the string.
  const std::string rejected = std::string(" .-+}{JKLRozP@:/`", 17) + std::string("\0\xF0\xF9\xB0\xD0", 5);
  for (const auto& field : fields) {
    for (char c : accepted) {
      RecordBytes r = passingRecord();
      // Index column + 16 is the eighteenth byte of a field starting at that 1-based column: for
      // 712 it is index 728, the field's last place.
      r[field.column + 16] = static_cast<unsigned char>(c);
      EXPECT_EQ(firstFailedTest(r.data()), 0) << field.column << " '" << c << "'";
      EXPECT_TRUE(CheckRecord(r.data())) << field.column << " '" << c << "'";
    }
    for (char c : rejected) {
      RecordBytes r = passingRecord();
      r[field.column + 16] = static_cast<unsigned char>(c);
      EXPECT_EQ(firstFailedTest(r.data()), field.test) << field.column << " byte " << int(c);
      EXPECT_FALSE(CheckRecord(r.data())) << field.column << " byte " << int(c);
    }
    // An overpunched character stands only in the last place.
    RecordBytes r = passingRecord();
    // Index column - 1 is the field's first place, where 'p' must fail the field's test.
    r[field.column - 1] = 'p';
    EXPECT_EQ(firstFailedTest(r.data()), field.test);
    // Eighteen plain digits pass.
    std::memset(r.data() + field.column - 1, '7', kSignedLength);
    EXPECT_TRUE(CheckRecord(r.data()));
  }
}

TEST(CheckRecord, KindCodes) {
  // The kind code fills indexes 14 to 17; four blanks pass like the four codes, while lower case,
  // near misses and NULs fail test 3.
  for (const char* code : {"    ", "DOCE", "RITE", "SKDE", "SKDD"}) {
    RecordBytes r = passingRecord();
    std::memcpy(r.data() + 14, code, 4);
    EXPECT_TRUE(CheckRecord(r.data())) << code;
  }
  for (const char* code : {"doce", "rite", "skde", "skdd", "DOC ", "SKDF", "\0\0\0\0", "SKD "}) {
    RecordBytes r = passingRecord();
    std::memcpy(r.data() + 14, code, 4);
    EXPECT_EQ(firstFailedTest(r.data()), 3) << code;
    EXPECT_FALSE(CheckRecord(r.data())) << code;
  }
}

std::vector<std::size_t> allFound(const std::vector<unsigned char>& data) {
  std::vector<std::size_t> found;
  // nextRecord returns data.size() when no record starts at or after the given index; each search
  // resumes one past the last start, so overlapping candidates are still found.
  for (std::size_t s = nextRecord(data.data(), data.size(), 0); s < data.size();
       s = nextRecord(data.data(), data.size(), s + 1))
    found.push_back(s);
  return found;
}

// Records from seeds 7, 8 and so on are copied over a buffer of fill bytes; each start must leave
// kRecordLength bytes of room.
std::vector<unsigned char> withRecordsAt(std::size_t size, std::initializer_list<std::size_t> starts,
                                         unsigned char fill = ' ') {
  std::vector<unsigned char> data(size, fill);
  std::uint64_t seed = 7;
  for (std::size_t s : starts) {
    const RecordBytes r = passingRecord(seed++);
    std::memcpy(data.data() + s, r.data(), kRecordLength);
  }
  return data;
}

TEST(RecordSearch, FindsRecordsFromTheFirstToTheLastByte) {
  // The last start, 2 * kRecordLength + 100, puts that record's last byte on the buffer's last
  // byte.
  const auto data = withRecordsAt(3 * kRecordLength + 100, {0, 900, 3 * kRecordLength + 100 - kRecordLength});
  EXPECT_EQ(allFound(data), (std::vector<std::size_t>{0, 900, 2 * kRecordLength + 100}));
}

TEST(RecordSearch, ARecordCutShortAtTheEndIsNotFound) {
  auto data = withRecordsAt(2000, {1000});
  // Cutting one byte leaves the record at 1000 one byte short, so neither search finds it and the
  // plain search returns the size.
  data.resize(1000 + kRecordLength - 1);
  EXPECT_TRUE(allFound(data).empty());
  EXPECT_EQ(nextRecordPlain(data.data(), data.size(), 0), data.size());
}

// A key inside a longer run of digits: each start is a candidate of its own, and only
// the one whose fields pass is found.
TEST(RecordSearch, KeyInsideALongerRunOfDigits) {
  // Filling with '5' puts digits on both sides of the record, yet only start 300 may be reported.
  auto data = withRecordsAt(2000, {300}, '5');
  const auto found = allFound(data);
  ASSERT_EQ(found, std::vector<std::size_t>{300});
}

TEST(RecordSearch, FastAndPlainAgreeOnNoisyBuffers) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    SampleRandom random(seed);
    // About ten bytes in sixteen are digits and the rest random, so candidates appear by chance.
    // Of the twelve copied records, those at k = 1, 4, 7 and 10 get one field test broken.
    std::vector<unsigned char> data(20000 + random.below(300));
    for (auto& b : data) {
      const unsigned r = random.below(16);
      b = r < 10 ? static_cast<unsigned char>('0' + r) : static_cast<unsigned char>(random.next());
    }
    for (int k = 0; k < 12; ++k) {
      RecordBytes rec = makeArchiveRecord(random);
      if (k % 3 == 1) breakFieldTest(rec, 1 + static_cast<int>(random.below(kTestCount)), random.below(100));
      std::memcpy(data.data() + random.below(static_cast<unsigned>(data.size() - kRecordLength)), rec.data(),
                  kRecordLength);
    }
    // After from = fast, the loop's ++from resumes the search one past the start just found. The
    // three searches must agree at every step, and the loop ends at the first search that finds
    // nothing.
    for (std::size_t from = 0; from < data.size(); ++from) {
      const std::size_t fast = nextRecord(data.data(), data.size(), from);
      ASSERT_EQ(fast, nextRecordPlain(data.data(), data.size(), from)) << "seed " << seed << " from " << from;
      ASSERT_EQ(fast, nextRecordSse2(data.data(), data.size(), from)) << "seed " << seed << " from " << from;
      if (fast == data.size()) break;
      from = fast;
    }
  }
}

}  // namespace
