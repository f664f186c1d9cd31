#include "PageCheck.h"

#include <db.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace recfile::detail {
namespace {

// Berkeley DB 5.3 page layout (db_page.h), little-endian.
constexpr std::size_t kHeader = 26;   // lsn 0-7, pgno 8-11, prev 12-15, next 16-19, entries 20-21,
                                      // high free offset 22-23, level 24, type 25; item table from 26
enum PageType : unsigned char {
  kInvalid = 0,
  kInternalBtree = 3,
  kInternalRecno = 4,
  kLeafBtree = 5,
  kLeafRecno = 6,   // off-page duplicates of a DB_DUP key
  kOverflow = 7,
  kBtreeMeta = 9,
  kLeafDuplicate = 12,
};
enum ItemType : unsigned char { kKeyData = 1, kDuplicate = 2, kOverflowItem = 3 };
constexpr unsigned char kDeletedBit = 0x80;
constexpr std::size_t kOverflowItemSize = 12;    // unused 2, type 1, unused 1, pgno 4, total length 4
constexpr std::size_t kBtreeInternalHeader = 12; // length 2, type 1, unused 1, pgno 4, nrecs 4
constexpr std::size_t kRecnoInternalSize = 8;    // pgno 4, nrecs 4
constexpr std::uint32_t kBtreeMagic = 0x053162;

std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A child or overflow page pointer: never the meta page, never the page itself.
bool validPointer(std::uint32_t target, std::uint32_t self) { return target != 0 && target != self; }

// The item at `offset` of a leaf page: a key or data item, or a reference to overflow
// pages or (data only) to an off-page duplicate tree.
bool validLeafItem(const unsigned char* page, std::size_t pageSize, std::size_t offset, std::uint32_t self,
                   bool dataItem) {
  if (offset + 3 > pageSize) return false;
  const unsigned char type = page[offset + 2] & static_cast<unsigned char>(~kDeletedBit);
  if (type == kKeyData) return offset + 3 + u16(page + offset) <= pageSize;
  if (type == kOverflowItem || (type == kDuplicate && dataItem)) {
    return offset + kOverflowItemSize <= pageSize && validPointer(u32(page + offset + 4), self);
  }
  return false;
}

bool validInternalItem(const unsigned char* page, std::size_t pageSize, std::size_t offset, std::uint32_t self,
                       unsigned char pageType) {
  if (pageType == kInternalRecno) {
    return offset + kRecnoInternalSize <= pageSize && validPointer(u32(page + offset), self);
  }
  if (offset + kBtreeInternalHeader > pageSize) return false;
  const std::size_t length = u16(page + offset);
  const unsigned char type = page[offset + 2] & static_cast<unsigned char>(~kDeletedBit);
  if (type != kKeyData && !(type == kOverflowItem && length == kOverflowItemSize)) return false;
  if (offset + kBtreeInternalHeader + length > pageSize) return false;
  if (type == kOverflowItem && !validPointer(u32(page + offset + kBtreeInternalHeader + 4), self)) return false;
  return validPointer(u32(page + offset + 4), self);
}

// Page 0: the B-tree meta page, with a root that is another page.
bool validMetaPage(const unsigned char* page, std::size_t size) {
  if (size < 92) return false;
  return u32(page + 8) == 0 && u32(page + 12) == kBtreeMagic && page[25] == kBtreeMeta && u32(page + 88) != 0;
}

}  // namespace

bool validBtreePage(const unsigned char* page, std::size_t size, std::size_t pageSize, std::uint32_t pageNumber) {
  if (size > pageSize || pageSize < 512) return false;
  if (size < kHeader) {
    // A page cut short by the end of the file: libdb sees zeros after the bytes read.
    for (std::size_t i = 0; i < size; ++i)
      if (page[i] != 0) return false;
    return true;
  }
  if (pageNumber == 0) return validMetaPage(page, size);
  const std::uint16_t entries = u16(page + 20);
  const std::uint16_t highFree = u16(page + 22);
  const unsigned char level = page[24];
  const unsigned char type = page[25];
  // Bytes past `size` are zeros; an item that reaches them still lies inside the page.
  if (type == kInvalid) return entries == 0;   // a free page, or one never written
  if (u32(page + 8) != pageNumber) return false;
  if (type == kOverflow) return kHeader + highFree <= pageSize && entries > 0;
  const bool leaf = type == kLeafBtree || type == kLeafRecno || type == kLeafDuplicate;
  const bool internal = type == kInternalBtree || type == kInternalRecno;
  if (!leaf && !internal) return false;
  if (leaf ? level != 1 : level < 2) return false;
  const std::size_t table = kHeader + 2 * static_cast<std::size_t>(entries);
  if (table > highFree || highFree > pageSize) return false;
  if (type == kLeafBtree && entries % 2 != 0) return false;   // key and data in pairs
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t offset = u16(page + kHeader + 2 * i);
    if (offset < table) return false;
    const bool ok = leaf ? validLeafItem(page, pageSize, offset, pageNumber, type != kLeafBtree || i % 2 == 1)
                         : validInternalItem(page, pageSize, offset, pageNumber, type);
    if (!ok) return false;
  }
  return true;
}

namespace {

bool isPageSize(std::size_t n) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0; }

// Zeros the free space of a page with an item table (between the table and the items),
// which a valid operation never reads: an item index past the table that damage
// elsewhere gives libdb then reads offset 0, an empty item, instead of stale bytes.
void clearFreeSpace(unsigned char* page, std::size_t size) {
  if (size < kHeader) return;
  const unsigned char type = page[25];
  if (type != kInternalBtree && type != kInternalRecno && type != kLeafBtree && type != kLeafRecno &&
      type != kLeafDuplicate)
    return;
  const std::size_t table = kHeader + 2 * static_cast<std::size_t>(u16(page + 20));
  const std::size_t highFree = std::min<std::size_t>(u16(page + 22), size);
  if (table < highFree) std::memset(page + table, 0, highFree - table);
}

// libdb's read(): reads of whole pages (a page size, at a multiple of it) are checked.
// The meta page is also read in a first piece of 512 bytes at open; it is checked as
// the meta page it must be.
ssize_t checkedRead(int fd, void* buffer, std::size_t length) {
  const off_t at = isPageSize(length) ? ::lseek(fd, 0, SEEK_CUR) : -1;
  ssize_t got;
  do {
    got = ::read(fd, buffer, length);
  } while (got < 0 && errno == EINTR);
  if (got <= 0 || at < 0 || at % static_cast<off_t>(length) != 0) return got;
  const auto pageNumber = static_cast<std::uint64_t>(at) / length;
  auto* page = static_cast<unsigned char*>(buffer);
  const bool valid = pageNumber <= 0xFFFFFFFFu &&
                     validBtreePage(page, static_cast<std::size_t>(got), length, static_cast<std::uint32_t>(pageNumber));
  if (!valid) {
    errno = EBADMSG;
    return -1;
  }
  clearFreeSpace(page, static_cast<std::size_t>(got));
  return got;
}

}  // namespace

void checkPagesOnRead() {
  static const bool installed = [] { return db_env_set_func_read(checkedRead) == 0; }();
  (void)installed;
}

}  // namespace recfile::detail
