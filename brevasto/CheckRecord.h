#pragma once
// The archive record and its field tests.
//
// An archive record is 828 bytes. It is recognised by nine digits four bytes after its
// start (`ScanKey`); the fields below are then tested in a fixed order. Offsets here are
// 0-based within the record (column - 1).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace brevasto {

inline constexpr std::size_t kRecordLength = 828;
inline constexpr std::size_t kKeyOffset = 4;  // `ArchiveRecord.ScanKey` starts at column 5
inline constexpr std::size_t kKeyLength = 9;
inline constexpr std::size_t kSignedLength = 18;
inline constexpr int kTestCount = 27;

// The 27 field tests, in the order CheckRecord runs them.
enum class FieldTest : std::uint8_t { Digits, OneDigit, TypeDigit, KindCode, ZeroOrOne, Signed };

struct FieldCheck {
  std::size_t offset;  // 0-based within the record
  std::size_t length;
  FieldTest test;
};

extern const FieldCheck kFieldChecks[kTestCount];

// A digit '0'..'9'.
constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The last character of a signed number: a plain digit for zero or a positive value, or
// 'p'..'y' for the units digit 0..9 of a negative value (the overpunch convention of
// COBOL compilers on ASCII machines).
constexpr bool isSignedLast(unsigned char c) { return isDigit(c) || (c >= 'p' && c <= 'y'); }

// Plain byte-by-byte reading of the field tests on the 828 bytes at `record`: the number
// (1..27) of the first test that fails, or 0 when the record passes them all. The key
// (columns 5-13) is not tested here: the scan found it.
int firstFailedTest(const unsigned char* record);

// Tests 2 and 3 (the type digit and the kind code), word-wise. Most nine-digit keys are
// part of a longer number and fail here; CheckRecord starts with it, and the search
// runs it inline before calling CheckRecord.
inline bool typeAndKindPass(const unsigned char* record) {
  // Worked out without branches: most candidates fail, so the one branch on the answer
  // is well predicted, where a branch on each part would not be.
  const unsigned type = static_cast<unsigned>(record[13] - '1') <= 2u;
  std::uint32_t kind;
  std::memcpy(&kind, record + 14, sizeof kind);
  constexpr auto code = [](const char(&s)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[3])) << 24;
  };
  static_assert(std::endian::native == std::endian::little);
  const unsigned known = static_cast<unsigned>(kind == code("    ")) | static_cast<unsigned>(kind == code("DOCE")) |
                         static_cast<unsigned>(kind == code("RITE")) | static_cast<unsigned>(kind == code("SKDE")) |
                         static_cast<unsigned>(kind == code("SKDD"));
  return (type & known) != 0;
}

// The same verdict as firstFailedTest(record) == 0 (`CheckResult` "OK "), worked out a machine word at a time.
bool CheckRecord(const unsigned char* record);

}  // namespace brevasto
