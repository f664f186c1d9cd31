#pragma once
// The search for archive records in a run of bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brevasto {

// The first record start s >= from in data[0, size) such that the whole record
// data[s, s + 828) lies inside, nine digits stand at s + 4 and the record passes the field
// tests; `size` when there is none. Reads nothing outside data[0, size).
// Bytes are classified 16 (SSE2) or 32 (AVX2) at a time, so long stretches without
// ten digits in a row cost a few instructions per 64 bytes.
std::size_t nextRecord(const unsigned char* data, std::size_t size, std::size_t from);

// One part of a search split into parts: appends to `found`, in order, the record starts
// s in [begin, end) that nextRecord() finds among data[begin, end + 827). Parts that follow
// one another ([0, b1), [b1, b2) ...) find together what one search over all the bytes
// finds, each record once, whatever their edges.
void searchPart(const unsigned char* data, std::size_t begin, std::size_t end, std::vector<std::uint32_t>& found);

// The same search with 16-byte vectors only. nextRecord() uses 32-byte vectors where the
// processor has AVX2; this one lets the tests cover the other path too.
std::size_t nextRecordSse2(const unsigned char* data, std::size_t size, std::size_t from);

// The same answer, reading the bytes one at a time: the reference for the fast search.
std::size_t nextRecordPlain(const unsigned char* data, std::size_t size, std::size_t from);

}  // namespace brevasto
