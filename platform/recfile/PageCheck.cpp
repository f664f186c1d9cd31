#include "platform/recfile/PageCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/recfile/KeyOrder.h"

namespace recfile::detail {
namespace {

// Berkeley DB 5.3 page layout (db_page.h), little-endian.
constexpr std::size_t kHeader = 26;  // lsn 0-7, pgno 8-11, prev 12-15, next 16-19, entries 20-21,
                                     // high free offset 22-23, level 24, type 25; item table from 26
enum PageType : unsigned char {
  kInvalid = 0,
  kInternalBtree = 3,
  kInternalRecno = 4,
  kLeafBtree = 5,
  kLeafRecno = 6,  // off-page duplicates of a DB_DUP key
  kOverflow = 7,
  kBtreeMeta = 9,
  kLeafDuplicate = 12,
};
enum ItemType : unsigned char { kKeyData = 1, kDuplicate = 2, kOverflowItem = 3 };
constexpr unsigned char kDeletedBit = 0x80;
constexpr std::size_t kOverflowItemSize = 12;     // unused 2, type 1, unused 1, pgno 4, total length 4
constexpr std::size_t kBtreeInternalHeader = 12;  // length 2, type 1, unused 1, pgno 4, nrecs 4
constexpr std::size_t kRecnoInternalSize = 8;     // pgno 4, nrecs 4
constexpr std::uint32_t kBtreeMagic = 0x053162;

std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A child or overflow page pointer: never the meta page, never the page itself.
bool validPointer(std::uint32_t target, std::uint32_t self) { return target != 0 && target != self; }

constexpr std::uint32_t typeBit(unsigned char type) { return 1u << type; }

// libdb's items take their header and data rounded up to a multiple of 4 bytes.
constexpr std::size_t aligned(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// The item at `offset` of a leaf page: a key or data item, or a reference to overflow
// pages or (data only) to an off-page duplicate tree. The bytes it takes on the page, or 0
// when it is no such item.
std::size_t validLeafItem(const unsigned char* page, std::size_t pageSize, std::size_t offset, std::uint32_t self,
                          bool dataItem, std::vector<PageLink>* links) {
  if (offset + 3 > pageSize) return 0;
  const unsigned char type = page[offset + 2] & static_cast<unsigned char>(~kDeletedBit);
  if (type == kKeyData) {
    const std::size_t bytes = aligned(3 + u16(page + offset));
    return offset + bytes <= pageSize ? bytes : 0;
  }
  if (type == kOverflowItem || (type == kDuplicate && dataItem)) {
    if (offset + kOverflowItemSize > pageSize) return 0;
    const std::uint32_t target = u32(page + offset + 4);
    if (!validPointer(target, self)) return 0;
    // An overflow item names overflow pages, that hold its length; a duplicate item the
    // root of a tree of duplicates.
    if (links != nullptr) {
      links->push_back(type == kOverflowItem
                           ? PageLink{target, typeBit(kOverflow), 0, kAnyCount, u32(page + offset + 8)}
                           : PageLink{target, typeBit(kLeafRecno) | typeBit(kInternalRecno) | typeBit(kLeafDuplicate),
                                      0, kTreeRoot});
    }
    return kOverflowItemSize;
  }
  return 0;
}

// A child one level down: an internal page of the same kind, or a leaf at level 1.
PageLink childLink(std::uint32_t target, unsigned char pageType, unsigned char level) {
  const unsigned char below = static_cast<unsigned char>(level - 1);
  if (below >= 2) return {target, typeBit(pageType), below};
  return {target, typeBit(pageType == kInternalRecno ? kLeafRecno : kLeafBtree), 1};
}

// The item at `offset` of an internal page; as validLeafItem.
std::size_t validInternalItem(const unsigned char* page, std::size_t pageSize, std::size_t offset, std::uint32_t self,
                              unsigned char pageType, unsigned char level, std::vector<PageLink>* links) {
  if (pageType == kInternalRecno) {
    if (offset + kRecnoInternalSize > pageSize || !validPointer(u32(page + offset), self)) return 0;
    if (links != nullptr) {
      links->push_back(childLink(u32(page + offset), pageType, level));
      links->back().count = u32(page + offset + 4);  // the records below the child
    }
    return kRecnoInternalSize;
  }
  if (offset + kBtreeInternalHeader > pageSize) return 0;
  const std::size_t length = u16(page + offset);
  const unsigned char type = page[offset + 2] & static_cast<unsigned char>(~kDeletedBit);
  if (type != kKeyData && !(type == kOverflowItem && length == kOverflowItemSize)) return 0;
  const std::size_t bytes = aligned(kBtreeInternalHeader + length);
  if (offset + bytes > pageSize) return 0;
  if (type == kOverflowItem) {
    const std::uint32_t overflow = u32(page + offset + kBtreeInternalHeader + 4);
    if (!validPointer(overflow, self)) return 0;
    if (links != nullptr)
      links->push_back({overflow, typeBit(kOverflow), 0, kAnyCount, u32(page + offset + kBtreeInternalHeader + 8)});
  }
  if (!validPointer(u32(page + offset + 4), self)) return 0;
  if (links != nullptr) links->push_back(childLink(u32(page + offset + 4), pageType, level));
  return bytes;
}

// libdb keeps the items of a page packed against its end: an insert takes the bytes just
// below the lowest item, a delete moves the items below it up, and every item takes a
// multiple of 4 bytes. So the items, each named once by the item table, fill the page from
// its free-space offset to its end with no gap and no overlap. The one item named twice is
// a key of a leaf of the main tree that on-page duplicates share: its pair names the key
// of the pair before. An item count cut down leaves items out of the table (a gap), and a
// table entry naming another item of the page names it twice.
// Checked without sorting: no two items start, and no two end, at the same offset, and
// the offsets where items start, with the page's end, are those where items end, with the
// free-space offset. (Each offset but the two is then the end of one item and the start of
// the next: from the free-space offset the items follow one another to the page's end.)
class PageFill {
 public:
  explicit PageFill(std::size_t pageSize) : words_(pageSize / 4 / 64 + 1) {
    std::fill_n(starts_, words_, 0);
    std::fill_n(ends_, words_, 0);
  }
  bool add(std::size_t offset, std::size_t bytes) {
    return offset % 4 == 0 && mark(starts_, offset / 4) && mark(ends_, (offset + bytes) / 4);
  }
  bool filled(std::size_t highFree, std::size_t pageSize) {
    return highFree % 4 == 0 && mark(starts_, pageSize / 4) && mark(ends_, highFree / 4) &&
           std::equal(starts_, starts_ + words_, ends_);
  }

 private:
  static constexpr std::size_t kMostWords = 65536 / 4 / 64 + 1;
  // Sets bit `unit`; false when it was set already.
  static bool mark(std::uint64_t* bits, std::size_t unit) {
    const std::uint64_t bit = std::uint64_t{1} << (unit % 64);
    if ((bits[unit / 64] & bit) != 0) return false;
    bits[unit / 64] |= bit;
    return true;
  }
  std::size_t words_;
  std::uint64_t starts_[kMostWords];  // by offset in units of 4 bytes
  std::uint64_t ends_[kMostWords];
};

// The keys of a leaf of the main tree, in the order of its item table: each is not less
// than the one before (on-page duplicates share one key). Keys kept on overflow pages are
// not read here; the keys around them are held against each other. Two pairs exchanged in
// the table would otherwise read two records out of order, and a search would miss them.
class KeyOrder {
 public:
  // The key item at `offset` (a valid item); false when it comes before the key before it.
  bool follows(const unsigned char* page, std::size_t offset) {
    if ((page[offset + 2] & static_cast<unsigned char>(~kDeletedBit)) != kKeyData) return true;
    const unsigned char* key = page + offset + 3;
    const std::size_t length = u16(page + offset);
    if (last_ != nullptr && compareKeyBytes(last_, lastLength_, key, length) > 0) return false;
    last_ = key;
    lastLength_ = length;
    return true;
  }

 private:
  const unsigned char* last_ = nullptr;
  std::size_t lastLength_ = 0;
};

// Page 0: the B-tree meta page, with a root that is another page.
bool validMetaPage(const unsigned char* page, std::size_t size) {
  if (size < 92) return false;
  return u32(page + 8) == 0 && u32(page + 12) == kBtreeMagic && page[25] == kBtreeMeta && u32(page + 88) != 0;
}

}  // namespace

bool validBtreePage(const unsigned char* page, std::size_t size, std::size_t pageSize, std::uint32_t pageNumber,
                    std::vector<PageLink>* links) {
  if (size > pageSize || pageSize < 512) return false;
  if (size < kHeader) {
    // A page cut short by the end of the file: libdb sees zeros after the bytes read.
    for (std::size_t i = 0; i < size; ++i)
      if (page[i] != 0) return false;
    return true;
  }
  if (pageNumber == 0) {
    if (!validMetaPage(page, size)) return false;
    // The root: a page of the main tree, internal or a leaf.
    if (links != nullptr) links->push_back({u32(page + 88), typeBit(kInternalBtree) | typeBit(kLeafBtree), 0});
    return true;
  }
  const std::uint16_t entries = u16(page + 20);
  const std::uint16_t highFree = u16(page + 22);
  const unsigned char level = page[24];
  const unsigned char type = page[25];
  // Bytes past `size` are zeros; an item that reaches them still lies inside the page.
  if (type == kInvalid) return entries == 0;  // a free page, or one never written
  if (u32(page + 8) != pageNumber) return false;
  if (type == kOverflow) {
    if (kHeader + highFree > pageSize || entries == 0) return false;
    const std::uint32_t next = u32(page + 16);
    if (next != 0 && links != nullptr) links->push_back({next, typeBit(kOverflow), 0});
    return next != pageNumber;
  }
  const bool leaf = type == kLeafBtree || type == kLeafRecno || type == kLeafDuplicate;
  const bool internal = type == kInternalBtree || type == kInternalRecno;
  if (!leaf && !internal) return false;
  if (leaf ? level != 1 : level < 2) return false;
  if (internal && entries == 0) return false;  // libdb's search would go round it for ever
  const std::size_t table = kHeader + 2 * static_cast<std::size_t>(entries);
  if (table > highFree || highFree > pageSize) return false;
  if (type == kLeafBtree && entries % 2 != 0) return false;  // key and data in pairs
  // Leaves are chained to the leaves before and after them, of the same kind.
  if (leaf) {
    for (const std::uint32_t sibling : {u32(page + 12), u32(page + 16)}) {
      if (sibling == pageNumber) return false;
      if (sibling != 0 && links != nullptr) links->push_back({sibling, typeBit(type), 1});
    }
  }
  // The items fill the page (see PageFill), and the keys of a leaf of the main tree are in
  // order (KeyOrder), in the one pass over the item table.
  PageFill fill(pageSize);
  KeyOrder keys;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t offset = u16(page + kHeader + 2 * i);
    if (offset < table || offset < highFree) return false;  // items lie above the free space
    const std::size_t bytes =
        leaf ? validLeafItem(page, pageSize, offset, pageNumber, type != kLeafBtree || i % 2 == 1, links)
             : validInternalItem(page, pageSize, offset, pageNumber, type, level, links);
    if (bytes == 0) return false;
    if (type == kLeafBtree && i % 2 == 0 && !keys.follows(page, offset)) return false;
    const bool sharedKey = type == kLeafBtree && i % 2 == 0 && i >= 2 && offset == u16(page + kHeader + 2 * (i - 2));
    if (!sharedKey && !fill.add(offset, bytes)) return false;
  }
  return fill.filled(highFree, pageSize);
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

// libdb finds a duplicate by its number, counting down the record counts of the internal
// pages of its tree, and takes what is left as the index on the leaf it reaches. A count
// larger than a subtree of that height can hold would take it past the leaf's item table,
// and past the page; failing the read does not help there (libdb then uses the page it
// could not get). So each count is cut to what its subtree can hold: on the level just
// above the leaves, to the items of the leaf (its header is read, a few bytes a child);
// higher up, to the most that a subtree of that height can hold. A child that is not
// there, is no leaf of a tree of duplicates, or holds another number of items than its
// count says, is damage and fails the page: libdb would skip the child, or some of its
// items. (In a file this process has written to, the file may lag behind the pages libdb
// holds changed in its cache: there a count is only cut to what the child holds.) Counts
// further up are held against the pages they count as those are read (consistentLinks).
bool boundRecordCounts(int fd, unsigned char* page, std::size_t pageSize, bool fileIsCurrent) {
  if (page[25] != kInternalRecno) return true;
  const std::uint64_t perLeaf = (pageSize - kHeader) / 5;       // item index 2, item header 3
  const std::uint64_t perInternal = (pageSize - kHeader) / 10;  // item index 2, item 8
  std::uint64_t most = perLeaf;
  for (int level = page[24] - 1; level > 1 && most < 0xFFFFFFFFu; --level) most *= perInternal;
  most = std::min<std::uint64_t>(most, 0xFFFFFFFFu);
  const std::uint16_t entries = u16(page + 20);
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < entries; ++i) {
    unsigned char* item = page + u16(page + kHeader + 2 * i);
    std::uint64_t holds = most;
    if (page[24] == 2) {  // the child is a leaf: its item count
      unsigned char header[kHeader];
      const off_t at = static_cast<off_t>(u32(item)) * static_cast<off_t>(pageSize);
      const bool leaf = ::pread(fd, header, sizeof header, at) == static_cast<ssize_t>(sizeof header) &&
                        header[25] == kLeafRecno && u32(header + 8) == u32(item);
      holds = leaf ? u16(header + 20) : 0;
      // The count of a leaf is its items: one that differs would skip items or the leaf.
      if (fileIsCurrent && (!leaf || u32(item + 4) != holds)) return false;
    }
    if (u32(item + 4) > holds) {
      const auto bounded = static_cast<std::uint32_t>(holds);
      std::memcpy(item + 4, &bounded, sizeof bounded);
    }
    total += u32(item + 4);
  }
  // The root of the tree keeps the tree's total in place of the link to a previous page
  // (internal pages have none): no more than its children hold.
  if (u32(page + 12) > total) {
    const auto bounded = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu));
    std::memcpy(page + 12, &bounded, sizeof bounded);
  }
  return true;
}

// What the pages read so far from each open key file say of one another: the kind (type
// and level) each page turned out to have, and the kind that the pages pointing to it
// expect. A page whose kind differs from what a page pointing to it expects (a child of
// the wrong level, a duplicate tree that is a leaf of the main tree, a chain of overflow
// pages that leads into the tree) is damage: libdb would take one kind of page for
// another, or follow a circle of pages for ever. Leaves are chained both ways: the next
// page of a leaf must name that leaf as its previous page, and the other way round, or a
// read in key order would go round the chain for ever or skip part of it. Kept per
// descriptor from the read of its meta page (at open) and forgotten when libdb writes to
// it, so that pages changed by this process are not held against what was read before.
constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;  // a neighbour not known yet

struct PageKind {
  std::uint32_t types = 0;       // read: the bit of its type; expected: the bits allowed
  unsigned char level = 0;       // 0: any
  std::uint32_t prev = kNoPage;  // leaves: the previous and next leaves, as read or expected
  std::uint32_t next = kNoPage;
  std::uint32_t shape = 0;  // read: the item count and the start of the items
  // Pages of a tree of duplicates: the records the page counts (a leaf its items, an
  // internal page the sum of its children's counts), or kAnyCount; expected: what the
  // page pointing to it says, or kTreeRoot. `total`: the total the root keeps.
  std::uint32_t count = kAnyCount;
  std::uint32_t total = kAnyCount;
  // Overflow pages: the bytes of the item from this page to the end of its chain, as the
  // item or the page before in the chain says, or kAnyCount.
  std::uint32_t bytes = kAnyCount;
  bool operator==(const PageKind&) const = default;
};

// What is known of one page: the kind it was read as (types 0: not read), and what the
// pages read before expect of it.
struct PageState {
  std::uint32_t epoch = 0;
  PageKind read;
  PageKind expected;
};

// Kept in a table by page number as far as the file reached when it was opened (a lookup
// is an index, not a hash: it is done for each link of each page read), grown as pages
// are met, and the pages past it in a map. Writes start a new epoch, so that forgetting
// costs nothing per page.
class FilePages {
 public:
  // The meta page is read (at open, or again later): nothing is known of the other pages.
  void restart(std::size_t pages) {
    table_.clear();
    limit_ = pages;
    beyond_.clear();
    epoch_ = 1;
  }
  void forgetOnWrite() {
    ++epoch_;
    beyond_.clear();
    written_ = true;
  }
  bool written() const { return written_; }
  // The state of page `n`, made fresh when it belongs to an epoch before a write.
  // The reference holds until the next call.
  PageState& at(std::uint32_t n) {
    if (n >= table_.size() && n < limit_)
      table_.resize(std::min(limit_, std::max<std::size_t>(n + 1, 2 * table_.size())));
    PageState& state = n < table_.size() ? table_[n] : beyond_[n];
    if (state.epoch != epoch_) state = PageState{epoch_, {}, {}};
    return state;
  }
  // The kind page `n` was read as, or nullptr.
  const PageKind* read(std::uint32_t n) const {
    const PageState* state = nullptr;
    if (n < table_.size()) {
      state = &table_[n];
    } else if (const auto it = beyond_.find(n); it != beyond_.end()) {
      state = &it->second;
    }
    return state != nullptr && state->epoch == epoch_ && state->read.types != 0 ? &state->read : nullptr;
  }

 private:
  std::vector<PageState> table_;
  std::size_t limit_ = 0;  // the pages of the file when its meta page was read
  std::unordered_map<std::uint32_t, PageState> beyond_;
  std::uint32_t epoch_ = 1;
  bool written_ = false;
};

bool fits(const PageKind& page, const PageKind& expected) {
  return (expected.types == 0 || (page.types & expected.types) != 0) &&
         (expected.level == 0 || expected.level == page.level) &&
         (expected.prev == kNoPage || expected.prev == page.prev) &&
         (expected.next == kNoPage || expected.next == page.next) &&
         (expected.count == kAnyCount || (expected.count == kTreeRoot ? page.total : expected.count) == page.count) &&
         (expected.bytes == kAnyCount || page.bytes == kAnyCount || expected.bytes == page.bytes);
}

// An overflow page holds part of an item, whose bytes from this page to the end of the
// chain (`bytes`) the item or the page before says: the last page of the chain holds all
// of them, any other page some but not all, and the page after it the rest. libdb copies
// each page's part and stops at the chain's end, so a chain that holds less than its item
// would leave the item's end as the caller's buffer had it (the record read before), and
// one that holds more would shift the parts. (libdb fills every page of a chain but the
// last, and never makes an empty one; with each page holding some bytes, the bytes said
// of a page fall along the chain, and a chain that comes back to a page contradicts what
// was said of it.) The page after this one is then to hold the rest (its link in `links`).
bool chainHoldsItem(const unsigned char* page, std::uint32_t bytes, std::vector<PageLink>& links) {
  if (bytes == kAnyCount) return true;
  const std::uint32_t here = u16(page + 22);
  const std::uint32_t next = u32(page + 16);
  if (next == 0) return here == bytes;
  if (here == 0 || here >= bytes) return false;
  for (PageLink& link : links)
    if (link.target == next) link.bytes = bytes - here;
  return true;
}

// What a page of a tree of duplicates counts (see PageKind::count), and the total it keeps
// when it is the root (the place of the previous page's link: internal pages have none).
void countRecords(const unsigned char* page, PageKind& kind) {
  const std::uint16_t entries = u16(page + 20);
  if (page[25] == kLeafRecno || page[25] == kLeafDuplicate) {
    kind.count = kind.total = entries;
  } else if (page[25] == kInternalRecno) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < entries; ++i) sum += u32(page + u16(page + kHeader + 2 * i) + 4);
    kind.count = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, kTreeRoot - 1));
    kind.total = u32(page + 12);
  }
}

bool isLeaf(unsigned char type) { return type == kLeafBtree || type == kLeafRecno || type == kLeafDuplicate; }

std::mutex pagesMutex;
std::unordered_map<int, FilePages> pagesByDescriptor;

// A leaf's link to its neighbour `sibling`, whose link back (`back` of it) must be `self`.
bool consistentSibling(FilePages& file, std::uint32_t self, std::uint32_t sibling, std::uint32_t PageKind::*back) {
  if (sibling == 0) return true;
  if (const PageKind* read = file.read(sibling)) return read->*back == self;
  file.at(sibling).expected.*back = self;
  return true;
}

// `size` is what the read gave: a page cut short by the end of the file, or missing
// altogether, has the kind of an empty page. `fileIsCurrent` is set to whether libdb
// has written to the file since it was opened (then the file may lag behind its cache).
bool consistentLinks(int fd, std::uint32_t pageNumber, const unsigned char* page, std::size_t size,
                     std::vector<PageLink>& links, bool& fileIsCurrent) {
  std::lock_guard lock(pagesMutex);
  FilePages& file = pagesByDescriptor[fd];
  fileIsCurrent = !file.written();
  const unsigned char type = size < kHeader ? static_cast<unsigned char>(kInvalid) : page[25];
  PageKind kind{typeBit(type), type == kOverflow || type == kInvalid ? static_cast<unsigned char>(0)
                                                                     : static_cast<unsigned char>(page[24])};
  if (isLeaf(type)) {
    kind.prev = u32(page + 12);
    kind.next = u32(page + 16);
  }
  if (size >= kHeader) {
    kind.shape = u32(page + 20);
    countRecords(page, kind);
  }
  const PageState& self = file.at(pageNumber);
  if (type == kOverflow) {
    kind.bytes = self.expected.bytes;
    if (!chainHoldsItem(page, kind.bytes, links)) return false;
  }
  // Read before (libdb's cache had let it go) and unchanged: what it says of its links was
  // taken down then, and every page read since was held against it.
  if (self.read == kind) return true;
  if (!fits(kind, self.expected)) return false;
  for (const PageLink& link : links) {
    PageKind wanted{link.types, link.level};
    wanted.count = link.count;
    wanted.bytes = link.bytes;
    if (const PageKind* read = file.read(link.target); read != nullptr && !fits(*read, wanted)) return false;
  }
  if (isLeaf(type) && (!consistentSibling(file, pageNumber, kind.next, &PageKind::prev) ||
                       !consistentSibling(file, pageNumber, kind.prev, &PageKind::next)))
    return false;
  file.at(pageNumber).read = kind;
  for (const PageLink& link : links) {
    PageKind& wanted = file.at(link.target).expected;
    wanted.types = link.types;
    wanted.level = link.level;
    if (link.count != kAnyCount) wanted.count = link.count;  // a leaf's link to its neighbour says none
    if (link.bytes != kAnyCount) wanted.bytes = link.bytes;
  }
  return true;
}

}  // namespace

// A file is opened or closed: nothing is known of it, and it has not been written to.
void forgetFile(int fd) {
  std::lock_guard lock(pagesMutex);
  pagesByDescriptor.erase(fd);
}

namespace {

void metaPageRead(int fd, std::size_t pageSize) {
  struct stat st {};
  const std::size_t pages = ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) / pageSize + 1 : 0;
  std::lock_guard lock(pagesMutex);
  pagesByDescriptor[fd].restart(pages);
}

}  // namespace

void forgetPagesOnWrite(int fd) {
  std::lock_guard lock(pagesMutex);
  pagesByDescriptor[fd].forgetOnWrite();
}

bool acceptPageRead(int fd, void* buffer, std::size_t length, off_t at, ssize_t got) {
  if (got < 0 || !isPageSize(length) || at % static_cast<off_t>(length) != 0) return true;
  if (at == 0) metaPageRead(fd, length);
  const auto pageNumber = static_cast<std::uint64_t>(at) / length;
  auto* page = static_cast<unsigned char*>(buffer);
  const auto size = static_cast<std::size_t>(got);
  // A local, not a thread-local: a thread-local with a destructor pins the module that
  // holds it (the host's dlclose would leave it loaded, with its state). Made once as
  // large as the links of the page can be: each item names at most two pages, the page
  // itself three.
  std::vector<PageLink> links;
  if (size >= kHeader) links.reserve(2 * static_cast<std::size_t>(u16(page + 20)) + 3);
  bool fileIsCurrent = false;
  bool valid = pageNumber <= 0xFFFFFFFFu &&
               validBtreePage(page, size, length, static_cast<std::uint32_t>(pageNumber), &links) &&
               consistentLinks(fd, static_cast<std::uint32_t>(pageNumber), page, size, links, fileIsCurrent);
  if (valid && size == length) {
    clearFreeSpace(page, length);
    valid = boundRecordCounts(fd, page, length, fileIsCurrent);
  }
  return valid;
}

}  // namespace recfile::detail
