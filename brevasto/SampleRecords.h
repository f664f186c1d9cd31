#pragma once
// Archive records made to order, for the sample dumps, the tests, the fuzz target and
// the benchmark: records that pass every field test, and records that fail exactly one.
// Not part of the program itself.
#include <array>
#include <cstdint>

#include "brevasto/CheckRecord.h"

namespace brevasto {

using RecordBytes = std::array<unsigned char, kRecordLength>;

// A small deterministic generator (splitmix64), so the same seed gives the same bytes
// on every machine.
class SampleRandom {
 public:
  explicit SampleRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }

 private:
  std::uint64_t state_;
};

// A record that passes every field test: digits in the digit fields, a type digit,
// a kind code, the two flags, signed numbers (some negative, 'p'..'y' last), and
// readable text with blanks in the fields that are not tested.
RecordBytes makeArchiveRecord(SampleRandom& random);

// Changes one byte of `record` (a passing record) so that field test `test` (1..27, in
// the order the tests run) is the first to fail. `variant` chooses among the failing
// bytes and places.
void breakFieldTest(RecordBytes& record, int test, unsigned variant);

}  // namespace brevasto
