#pragma once
// The search for archive records in a run of bytes.
#include <cstddef>

namespace brevasto {

// The first record start s >= from in data[0, size) such that the whole record
// data[s, s + 828) lies inside, nine digits stand at s + 4 and the record passes the field
// tests; `size` when there is none. Reads nothing outside data[0, size).
// Digits are classified 16 bytes at a time (SSE2), so long stretches without nine
// digits in a row cost a few instructions per 64 bytes.
std::size_t nextRecord(const unsigned char* data, std::size_t size, std::size_t from);

// The same answer, reading the bytes one at a time: the reference for the fast search.
std::size_t nextRecordPlain(const unsigned char* data, std::size_t size, std::size_t from);

}  // namespace brevasto
