/*
 * Builds sample archive records from a seeded SampleRandom, so a given seed always yields the same
 * bytes. makeArchiveRecord first covers the whole record with blank-separated words, then writes
 * key digits, then fills each kFieldChecks field in table order. breakFieldTest then changes one
 * byte of a single field so that its test fails.
 */
#include "brevasto/SampleRecords.h"

#include <cstring>
#include <string_view>

namespace brevasto {

// Each call advances the state by a fixed step and mixes the result, giving a new 64-bit value.
std::uint64_t SampleRandom::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {

constexpr std::string_view kWords[] = {
    "ROSSI",   "BIANCHI",   "VERDI",      "MARIO",     "GIULIA", "VIA",     "ROMA",    "MILANO", "TORINO",
    "CALDAIA", "LAVATRICE", "FRIGO",      "CONTRATTO", "RATA",   "TECNICO", "SPA",     "SRL",    "CORSO",
    "PIAZZA",  "GARANZIA",  "ASSISTENZA", "BOLOGNA",   "NAPOLI", "FIRENZE", "CLIENTE", "NOTE",
};

constexpr const char* kKindCodes[] = {"    ", "DOCE", "RITE", "SKDE", "SKDD"};

// Blank-separated words over the whole record, as the text fields of a real one look.
void fillWithText(RecordBytes& record, SampleRandom& random) {
  std::size_t i = 0;
  while (i < record.size()) {
    const std::string_view word = kWords[random.below(std::size(kWords))];
    for (char c : word) {
      // A word that reaches the end of the record is cut off mid-word, and the fill stops there.
      if (i == record.size()) return;
      record[i++] = static_cast<unsigned char>(c);
    }
    // Gives 1, 2 or 3 blanks, which are also cut off at the end of the record.
    const unsigned blanks = 1 + random.below(3);
    for (unsigned b = 0; b < blanks && i < record.size(); ++b) record[i++] = ' ';
  }
}

void fillDigits(unsigned char* p, std::size_t n, SampleRandom& random) {
  for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>('0' + random.below(10));
}

void fillField(RecordBytes& record, const FieldCheck& check, SampleRandom& random) {
  unsigned char* p = record.data() + check.offset;
  switch (check.test) {
    // Digits and OneDigit both write check.length digits, '0' to '9'.
    case FieldTest::Digits:
    case FieldTest::OneDigit:
      fillDigits(p, check.length, random);
      break;
    case FieldTest::TypeDigit:
      *p = static_cast<unsigned char>('1' + random.below(3));
      break;
    case FieldTest::KindCode:
      // Copies four bytes of one of the five codes; the first code is all blanks.
      std::memcpy(p, kKindCodes[random.below(std::size(kKindCodes))], 4);
      break;
    case FieldTest::ZeroOrOne:
      *p = static_cast<unsigned char>('0' + random.below(2));
      break;
    case FieldTest::Signed:
      fillDigits(p, kSignedLength, random);
      // In about one case in three, the last digit becomes 'p' to 'y', which the header describes
      // as a negative number.
      if (random.below(3) == 0) p[kSignedLength - 1] = static_cast<unsigned char>('p' + random.below(10));
      break;
  }
}

// Bytes that are not digits, chosen around the edges of '0'..'9' and of the word-wise test.
constexpr unsigned char kNonDigits[] = {' ', '/', ':', 'A', 0x00, 0xB5, 0xF9, 'p', 0x7F, '.'};
// Not accepted as the last character of a signed number.
constexpr unsigned char kBadSignedLast[] = {' ', '.', '-', '+', 'z', 'o', '}', 'J', ':', 0xF0, 0x40};

}  // namespace

RecordBytes makeArchiveRecord(SampleRandom& random) {
  RecordBytes record{};
  fillWithText(record, random);
  fillDigits(record.data() + kKeyOffset, kKeyLength, random);
  // The two flags share their bytes with the digit tests before them; fill in order so
  // the narrower test writes last.
  for (const FieldCheck& check : kFieldChecks) fillField(record, check, random);
  return record;
}

void breakFieldTest(RecordBytes& record, int test, unsigned variant) {
  // test is 1-based, so test 1 is kFieldChecks[0]; values outside 1..27 index past the table.
  const FieldCheck& check = kFieldChecks[test - 1];
  unsigned char* p = record.data() + check.offset;
  switch (check.test) {
    case FieldTest::Digits:
      // Both the place and the byte come from variant: for variant 13 in an 8-digit field, byte 5
      // (13 % 8) becomes kNonDigits[3], 'A' (13 % 10).
      p[variant % check.length] = kNonDigits[variant % std::size(kNonDigits)];
      break;
    case FieldTest::OneDigit:
      *p = kNonDigits[variant % std::size(kNonDigits)];
      break;
    case FieldTest::TypeDigit:
      *p = "0456789"[variant % 7];
      break;
    case FieldTest::KindCode:
      p[variant % 4] = 'x';
      break;
    case FieldTest::ZeroOrOne:
      *p = static_cast<unsigned char>('2' + variant % 8);
      break;
    case FieldTest::Signed: {
      const std::size_t at = variant % kSignedLength;
      // The last byte takes a value from kBadSignedLast, because 'p' to 'y' would still pass
      // there; any other place takes a non-digit. Any variant equal to a multiple of kSignedLength
      // minus 1 reaches the last byte.
      p[at] = at + 1 == kSignedLength ? kBadSignedLast[variant % std::size(kBadSignedLast)]
                                      : kNonDigits[variant % std::size(kNonDigits)];
      break;
    }
  }
}

}  // namespace brevasto
