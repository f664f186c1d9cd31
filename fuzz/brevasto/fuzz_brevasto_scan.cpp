// Differential fuzzing of the record search: the word-at-a-time and SIMD search must give
// the same records as a plain byte-by-byte reading of the field tests, on any bytes, also
// when the search is split into parts (each record once, in order, at every part edge).
//
// Input: the first byte picks the shape of the buffer.
//  - even: the remaining bytes are the buffer as they stand;
//  - odd: a buffer of passing records laid at offsets taken from the input, then patched
//    byte by byte (offset, offset, value triples), so that near-misses of every field
//    are reached quickly.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "brevasto/CheckRecord.h"
#include "brevasto/RecordSearch.h"
#include "brevasto/SampleRecords.h"

namespace {

using namespace brevasto;

std::vector<unsigned char> patchedRecords(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return {};
  SampleRandom random(data[0] | data[1] << 8);
  const std::size_t length = 2 * kRecordLength + data[2] * 4u;
  std::vector<unsigned char> buffer(length, ' ');
  // Up to three records, each at an offset from the input, possibly overlapping.
  const unsigned count = 1 + data[3] % 3;
  std::size_t cursor = 4;
  for (unsigned r = 0; r < count && cursor < size; ++r, ++cursor) {
    const std::size_t at = data[cursor] * 4u % (length - kRecordLength + 1);
    const RecordBytes record = makeArchiveRecord(random);
    std::memcpy(buffer.data() + at, record.data(), kRecordLength);
  }
  for (; cursor + 3 <= size; cursor += 3) {
    const std::size_t at = (data[cursor] << 8 | data[cursor + 1]) % length;
    buffer[at] = data[cursor + 2];
  }
  return buffer;
}

void compareSearches(const unsigned char* buffer, std::size_t size, bool everyFrom) {
  // Every start position: the fast verdict against the plain one.
  for (std::size_t s = 0; s + kRecordLength <= size; ++s) {
    if (CheckRecord(buffer + s) != (firstFailedTest(buffer + s) == 0)) std::abort();
  }
  // The chain of records found, from every starting point a search resumes at, with
  // the vectors this processor has and with 16-byte vectors only.
  std::size_t fast = nextRecord(buffer, size, 0);
  std::size_t sse2 = nextRecordSse2(buffer, size, 0);
  std::size_t plain = nextRecordPlain(buffer, size, 0);
  while (true) {
    if (fast != plain || sse2 != plain) std::abort();
    if (fast >= size) break;
    fast = nextRecord(buffer, size, fast + 1);
    sse2 = nextRecordSse2(buffer, size, sse2 + 1);
    plain = nextRecordPlain(buffer, size, plain + 1);
  }
  if (!everyFrom) return;
  // Searches that begin anywhere, on either side of a 64-byte block.
  for (std::size_t from :
       {std::size_t{1}, std::size_t{3}, std::size_t{63}, std::size_t{64}, std::size_t{65}, size / 2}) {
    if (nextRecord(buffer, size, from) != nextRecordPlain(buffer, size, from)) std::abort();
  }
}

// The search split into parts of `partBytes` record starts gives the plain chain.
void compareParts(const unsigned char* buffer, std::size_t size, std::size_t partBytes) {
  std::vector<std::uint32_t> found;
  if (size >= kRecordLength) {
    const std::size_t end = size - kRecordLength + 1;
    for (std::size_t begin = 0; begin < end; begin += partBytes)
      searchPart(buffer, begin, std::min(begin + partBytes, end), found);
  }
  std::size_t i = 0;
  for (std::size_t s = nextRecordPlain(buffer, size, 0); s < size; s = nextRecordPlain(buffer, size, s + 1), ++i) {
    if (i >= found.size() || found[i] != s) std::abort();
  }
  if (i != found.size()) std::abort();
}

void compareSplits(const unsigned char* buffer, std::size_t size, std::size_t extraPart) {
  for (std::size_t part : {std::size_t{827}, std::size_t{828}, std::size_t{829}, extraPart})
    compareParts(buffer, size, part);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 16384) return 0;
  if (data[0] % 2 == 0) {
    // A copy of exactly the bytes given, so reading past them is caught.
    std::vector<unsigned char> buffer(data + 1, data + size);
    compareSearches(buffer.data(), buffer.size(), true);
    compareSplits(buffer.data(), buffer.size(), 1 + data[0] * 4u);
    // The same bytes with the end moved, across the tail that the vector loop leaves.
    for (std::size_t cut : {1, 9, 63, 64, 65, 127})
      if (cut < buffer.size()) compareSearches(buffer.data(), buffer.size() - cut, false);
  } else {
    const std::vector<unsigned char> buffer = patchedRecords(data + 1, size - 1);
    compareSearches(buffer.data(), buffer.size(), true);
    compareSplits(buffer.data(), buffer.size(), 1 + data[0] * 4u);
  }
  return 0;
}
