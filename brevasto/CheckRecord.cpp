#include "brevasto/CheckRecord.h"

#include <cstring>

namespace brevasto {

// Columns 1-based in the comments; offsets 0-based.
const FieldCheck kFieldChecks[kTestCount] = {
    {13, 1, FieldTest::OneDigit},   //  1: col 14 a digit
    {13, 1, FieldTest::TypeDigit},  //  2: col 14 "1", "2" or "3"
    {14, 4, FieldTest::KindCode},   //  3: cols 15-18
    {18, 9, FieldTest::Digits},     //  4: cols 19-27
    {27, 1, FieldTest::OneDigit},   //  5: col 28 a digit
    {27, 1, FieldTest::ZeroOrOne},  //  6: col 28 "0" or "1"
    {28, 1, FieldTest::OneDigit},   //  7: col 29 a digit
    {28, 1, FieldTest::ZeroOrOne},  //  8: col 29 "0" or "1"
    {29, 9, FieldTest::Digits},     //  9: cols 30-38
    {38, 9, FieldTest::Digits},     // 10: cols 39-47
    {47, 9, FieldTest::Digits},     // 11: cols 48-56
    {56, 1, FieldTest::OneDigit},   // 12: col 57
    {161, 8, FieldTest::Digits},    // 13: cols 162-169
    {169, 8, FieldTest::Digits},    // 14: cols 170-177
    {177, 8, FieldTest::Digits},    // 15: cols 178-185
    {185, 8, FieldTest::Digits},    // 16: cols 186-193
    {233, 9, FieldTest::Digits},    // 17: cols 234-242
    {549, 1, FieldTest::OneDigit},  // 18: col 550
    {573, 8, FieldTest::Digits},    // 19: cols 574-581
    {581, 9, FieldTest::Digits},    // 20: cols 582-590
    {689, 1, FieldTest::OneDigit},  // 21: col 690
    {690, 12, FieldTest::Digits},   // 22: cols 691-702
    {702, 9, FieldTest::Digits},    // 23: cols 703-711
    {711, 18, FieldTest::Signed},   // 24: cols 712-729
    {525, 18, FieldTest::Signed},   // 25: cols 526-543
    {550, 18, FieldTest::Signed},   // 26: cols 551-568
    {600, 18, FieldTest::Signed},   // 27: cols 601-618
};

namespace {

bool allDigits(const unsigned char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (!isDigit(p[i])) return false;
  return true;
}

bool kindCodeAccepted(const unsigned char* p) {
  static const char* const kCodes[] = {"    ", "DOCE", "RITE", "SKDE", "SKDD"};
  for (const char* code : kCodes)
    if (std::memcmp(p, code, 4) == 0) return true;
  return false;
}

bool passes(const FieldCheck& check, const unsigned char* record) {
  const unsigned char* p = record + check.offset;
  switch (check.test) {
    case FieldTest::Digits:
      return allDigits(p, check.length);
    case FieldTest::OneDigit:
      return isDigit(*p);
    case FieldTest::TypeDigit:
      return *p == '1' || *p == '2' || *p == '3';
    case FieldTest::KindCode:
      return kindCodeAccepted(p);
    case FieldTest::ZeroOrOne:
      return *p == '0' || *p == '1';
    case FieldTest::Signed:
      return allDigits(p, kSignedLength - 1) && isSignedLast(p[kSignedLength - 1]);
  }
  return false;
}

// Word-at-a-time digit test. A byte is a digit when its high nibble is 3 and adding 6 to
// it leaves the high nibble at 3 (low nibble 0..9). Once the first condition holds the
// addition cannot carry into the next byte, so the words can be OR-ed together and
// tested once.
constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull;
constexpr std::uint64_t kThrees = 0x3030303030303030ull;
constexpr std::uint64_t kSixes = 0x0606060606060606ull;

inline std::uint64_t load64(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

inline std::uint64_t nonDigitBits(std::uint64_t w) {
  return ((w & kHigh) ^ kThrees) | (((w + kSixes) & kHigh) ^ kThrees);
}

// Non-zero when any of the n >= 8 bytes at p is not a digit; overlapping loads cover the tail.
inline std::uint64_t nonDigitsIn(const unsigned char* p, std::size_t n) {
  std::uint64_t bad = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) bad |= nonDigitBits(load64(p + i));
  if (i < n) bad |= nonDigitBits(load64(p + n - 8));
  return bad;
}

// The overpunched last character folds onto its digit when bit 0x40 is cleared:
// 'p'..'y' (0x70..0x79) become '0'..'9', and no other byte outside '0'..'9' does.
inline bool signedLastAccepted(unsigned char c) { return isDigit(static_cast<unsigned char>(c & 0xBF)); }

}  // namespace

int firstFailedTest(const unsigned char* record) {
  for (int i = 0; i < kTestCount; ++i)
    if (!passes(kFieldChecks[i], record)) return i + 1;
  return 0;
}

bool CheckRecord(const unsigned char* r) {
  if (!typeAndKindPass(r)) return false;
  // Runs of digit-only bytes, merged where the fields touch: columns 19-57 (the two
  // "0"/"1" flags are digits too and are narrowed below), 162-193, 234-242, 550 with the
  // 17 digits of 551-568, 574-590, 690 to the 17 digits of 712-729, and the 17 digits of
  // the signed numbers at 526 and 601.
  const std::uint64_t bad = nonDigitsIn(r + 18, 39) | nonDigitsIn(r + 161, 32) | nonDigitsIn(r + 233, 9) |
                            nonDigitsIn(r + 549, 18) | nonDigitsIn(r + 573, 17) | nonDigitsIn(r + 689, 39) |
                            nonDigitsIn(r + 525, 17) | nonDigitsIn(r + 600, 17);
  if (bad != 0) return false;
  if ((r[27] | r[28] | 1) != '1') return false;  // both digits already; only '0' or '1' stay
  return signedLastAccepted(r[542]) && signedLastAccepted(r[567]) && signedLastAccepted(r[617]) &&
         signedLastAccepted(r[728]);
}

}  // namespace brevasto
