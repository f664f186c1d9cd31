#include "RecordSearch.h"

#include "CheckRecord.h"

#include <emmintrin.h>

#include <cstdint>

namespace brevasto {
namespace {

bool keyAt(const unsigned char* p) {
  for (std::size_t i = 0; i < kKeyLength; ++i)
    if (!isDigit(p[i])) return false;
  return true;
}

// One bit per byte of the 16 at p: set where the byte is '0'..'9'.
inline std::uint32_t digitMask16(const unsigned char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(isDigit));
}

inline std::uint64_t digitMask64(const unsigned char* p) {
  return static_cast<std::uint64_t>(digitMask16(p)) | static_cast<std::uint64_t>(digitMask16(p + 16)) << 16 |
         static_cast<std::uint64_t>(digitMask16(p + 32)) << 32 | static_cast<std::uint64_t>(digitMask16(p + 48)) << 48;
}

// Bit i set where nine digits begin at byte i of the 64 described by `low`; `high`
// describes the 64 bytes after them (only its first 8 bits matter).
inline std::uint64_t nineDigitStarts(std::uint64_t low, std::uint64_t high) {
  using u128 = unsigned __int128;
  const u128 m = static_cast<u128>(low) | static_cast<u128>(high) << 64;
  u128 run = m & (m >> 1);   // two in a row
  run &= run >> 2;           // four
  run &= run >> 4;           // eight
  run &= m >> 8;             // nine
  return static_cast<std::uint64_t>(run);
}

}  // namespace

std::size_t nextRecordPlain(const unsigned char* data, std::size_t size, std::size_t from) {
  if (size < kRecordLength) return size;
  for (std::size_t s = from; s <= size - kRecordLength; ++s) {
    if (keyAt(data + s + kKeyOffset) && firstFailedTest(data + s) == 0) return s;
  }
  return size;
}

std::size_t nextRecord(const unsigned char* data, std::size_t size, std::size_t from) {
  if (size < kRecordLength || from > size - kRecordLength) return size;
  const std::size_t lastStart = size - kRecordLength;
  // Key positions are examined 64 at a time from `key`; each block needs the digit
  // masks of its own 64 bytes and of the 64 after them, so the vector loop stops where
  // those would pass the end of the data and the remainder is read byte by byte.
  std::size_t key = from + kKeyOffset;
  const std::size_t lastKey = lastStart + kKeyOffset;
  if (size >= 128) {
    const std::size_t vectorEnd = size - 128;   // last block start whose 128 bytes fit
    if (key <= vectorEnd) {
      std::uint64_t low = digitMask64(data + key);
      while (key <= vectorEnd && key <= lastKey) {
        const std::uint64_t high = digitMask64(data + key + 64);
        std::uint64_t starts = nineDigitStarts(low, high);
        while (starts != 0) {
          const std::size_t k = key + static_cast<std::size_t>(__builtin_ctzll(starts));
          if (k > lastKey) return size;
          if (recordPasses(data + k - kKeyOffset)) return k - kKeyOffset;
          starts &= starts - 1;
        }
        low = high;
        key += 64;
      }
    }
  }
  for (; key <= lastKey; ++key) {
    if (keyAt(data + key) && recordPasses(data + key - kKeyOffset)) return key - kKeyOffset;
  }
  return size;
}

}  // namespace brevasto
