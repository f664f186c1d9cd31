#pragma once
// Internal: the order of the keys in our key files, libdb's own as GnuCOBOL leaves it.
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace recfile::detail {

// Unsigned bytes, a key before the longer keys it begins: <0, 0 or >0. libdb's default
// compares byte by byte; this compares a word at a time, with the same result.
inline int compareKeyBytes(const void* a, std::size_t aLength, const void* b, std::size_t bLength) {
  const std::size_t n = std::min(aLength, bLength);
  if (n > 0) {
    if (const int order = std::memcmp(a, b, n); order != 0) return order;
  }
  return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}

}  // namespace recfile::detail
