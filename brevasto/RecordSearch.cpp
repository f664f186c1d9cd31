#include "brevasto/RecordSearch.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "brevasto/CheckRecord.h"

namespace brevasto {
namespace {

bool keyAt(const unsigned char* p) {
  for (std::size_t i = 0; i < kKeyLength; ++i)
    if (!isDigit(p[i])) return false;
  return true;
}

// 16 bytes classified: 0xFF where the byte is '0'..'9', else 0. Adding 0x80 - '0'
// moves '0'..'9' to the ten lowest signed byte values.
inline __m128i digits16(const unsigned char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
  return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + 10)));
}

// One bit per byte of the 64 at p: set where the byte is a digit.
inline std::uint64_t digitMask64(const unsigned char* p) {
  const auto mask16 = [](const unsigned char* q) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(digits16(q))));
  };
  return mask16(p) | mask16(p + 16) << 16 | mask16(p + 32) << 32 | mask16(p + 48) << 48;
}

// The same mask from two 32-byte vectors, on processors with AVX2.
__attribute__((target("avx2"))) inline std::uint64_t digitMask64Avx2(const unsigned char* p) {
  const auto mask32 = [](const unsigned char* q) __attribute__((target("avx2"))) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    const __m256i moved = _mm256_add_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0x80 - '0')));
    const __m256i digits = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(-128 + 10)), moved);
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(digits)));
  };
  return mask32(p) | mask32(p + 32) << 32;
}

// One bit per 4-byte group of the 64 bytes at p (groups aligned to p): set where all
// four bytes lie in 0x30..0x3F, the sixteen values that begin with the digits. Ten
// digits in a row always fill such a group; in binary data the test almost never holds.
inline __m128i fullGroups16(const unsigned char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return _mm_cmpeq_epi32(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xF0))), _mm_set1_epi8(0x30));
}

inline unsigned candidateGroups(const unsigned char* p) {
  const __m128i low = _mm_packs_epi32(fullGroups16(p), fullGroups16(p + 16));
  const __m128i high = _mm_packs_epi32(fullGroups16(p + 32), fullGroups16(p + 48));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

// The same groups, 32 bytes at a time, on processors with AVX2.
__attribute__((target("avx2"))) inline unsigned candidateGroupsAvx2(const unsigned char* p) {
  const __m256i high = _mm256_set1_epi8(static_cast<char>(0xF0));
  const __m256i threes = _mm256_set1_epi8(0x30);
  const auto groups32 = [&](const unsigned char* q) __attribute__((target("avx2"))) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    const __m256i full = _mm256_cmpeq_epi32(_mm256_and_si256(bytes, high), threes);
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(full)));
  };
  return groups32(p) | groups32(p + 32) << 8;
}

// The first block start key + 64 * i, up to `limit`, whose key positions may hold a
// candidate: a key of the block has its ten digits within the block and the 9 bytes
// after it, so one of the groups lies in the block or in the 16 bytes after it. More
// than `limit` when there is none. Reads up to limit + 128. Most blocks of binary data
// hold no group and cost only this loop.
std::size_t skipQuietBlocksSse2(const unsigned char* data, std::size_t key, std::size_t limit) {
  for (unsigned groups = candidateGroups(data + key); key <= limit; key += 64) {
    const unsigned after = candidateGroups(data + key + 64);
    if ((groups | (after & 0xF)) != 0) break;
    groups = after;
  }
  return key;
}

__attribute__((target("avx2"))) std::size_t skipQuietBlocksAvx2(const unsigned char* data, std::size_t key,
                                                                std::size_t limit) {
  for (unsigned groups = candidateGroupsAvx2(data + key); key <= limit; key += 64) {
    const unsigned after = candidateGroupsAvx2(data + key + 64);
    if ((groups | (after & 0xF)) != 0) break;
    groups = after;
  }
  return key;
}

using SkipFunction = std::size_t (*)(const unsigned char*, std::size_t, std::size_t);

// Bit i set where a record's key can stand at byte i of the 64 described by `low`;
// `high` describes the 64 bytes after them (only its first 11 bits matter). The key is
// nine digits, and the field tests ask for a digit right after it (the type digit) and
// then the kind code, which never begins with a digit. So a key that can pass is the
// start of ten digits followed by a non-digit: a run of digits yields at most one
// candidate, nine of its last ten digits before the byte that ends it.
inline std::uint64_t keyCandidates(std::uint64_t low, std::uint64_t high) {
  using u128 = unsigned __int128;
  const u128 m = static_cast<u128>(low) | static_cast<u128>(high) << 64;
  const u128 two = m & (m >> 1);
  const u128 four = two & (two >> 2);
  const u128 eight = four & (four >> 4);
  const u128 ten = eight & (two >> 8);
  return static_cast<std::uint64_t>(ten & ~(m >> 10));
}

using MaskFunction = std::uint64_t (*)(const unsigned char*);

// Inlined into each entry below, so that the AVX2 entry's vector code is AVX2 throughout.
template <SkipFunction skipQuietBlocks, MaskFunction digitMask>
__attribute__((always_inline)) inline std::size_t search(const unsigned char* data, std::size_t size,
                                                         std::size_t from) {
  if (size < kRecordLength || from > size - kRecordLength) return size;
  // Key positions are examined 64 at a time from `key`; each block needs the digit
  // masks of its own 64 bytes and of the 64 after them, so the vector loop stops where
  // those would pass the end of the data and the remainder is read byte by byte. Every
  // candidate still goes through all the field tests.
  std::size_t key = from + kKeyOffset;
  const std::size_t lastKey = size - kRecordLength + kKeyOffset;
  // Byte by byte up to the first key position on a 64-byte boundary of memory, so that
  // no vector load straddles two cache lines.
  const std::size_t misalign = reinterpret_cast<std::uintptr_t>(data + key) % 64;
  for (const std::size_t aligned = key + (64 - misalign) % 64; key < aligned && key <= lastKey; ++key) {
    if (keyAt(data + key) && CheckRecord(data + key - kKeyOffset)) return key - kKeyOffset;
  }
  if (size >= 128) {
    const std::size_t limit = std::min(size - 128, lastKey);  // last block start whose 128 bytes fit
    while (key <= limit) {
      key = skipQuietBlocks(data, key, limit);
      if (key > limit) break;
      // Block by block while the digits are dense (four in a row in the block just
      // classified), as in text with numbers; then back to the quick skip.
      std::uint64_t mask = digitMask(data + key);
      do {
        const std::uint64_t afterMask = digitMask(data + key + 64);
        std::uint64_t starts = keyCandidates(mask, afterMask);
        while (starts != 0) {
          const std::size_t k = key + static_cast<std::size_t>(__builtin_ctzll(starts));
          if (k > lastKey) return size;
          const unsigned char* record = data + k - kKeyOffset;
          if (typeAndKindPass(record) && CheckRecord(record)) return k - kKeyOffset;
          starts &= starts - 1;
        }
        mask = afterMask;
        key += 64;
      } while (key <= limit && (mask & mask >> 1 & mask >> 2 & mask >> 3) != 0);
    }
  }
  for (; key <= lastKey; ++key) {
    if (keyAt(data + key) && CheckRecord(data + key - kKeyOffset)) return key - kKeyOffset;
  }
  return size;
}

}  // namespace

std::size_t nextRecordPlain(const unsigned char* data, std::size_t size, std::size_t from) {
  if (size < kRecordLength) return size;
  for (std::size_t s = from; s <= size - kRecordLength; ++s) {
    if (keyAt(data + s + kKeyOffset) && firstFailedTest(data + s) == 0) return s;
  }
  return size;
}

std::size_t nextRecordSse2(const unsigned char* data, std::size_t size, std::size_t from) {
  return search<skipQuietBlocksSse2, digitMask64>(data, size, from);
}

namespace {
__attribute__((target("avx2"))) std::size_t nextRecordAvx2(const unsigned char* data, std::size_t size,
                                                           std::size_t from) {
  return search<skipQuietBlocksAvx2, digitMask64Avx2>(data, size, from);
}
}  // namespace

std::size_t nextRecord(const unsigned char* data, std::size_t size, std::size_t from) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? nextRecordAvx2(data, size, from) : nextRecordSse2(data, size, from);
}

void searchPart(const unsigned char* data, std::size_t begin, std::size_t end, std::vector<std::uint32_t>& found) {
  const std::size_t size = end + kRecordLength - 1;
  for (std::size_t s = nextRecord(data, size, begin); s < size; s = nextRecord(data, size, s + 1))
    found.push_back(static_cast<std::uint32_t>(s));
}

}  // namespace brevasto
