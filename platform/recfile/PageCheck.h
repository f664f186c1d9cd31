#pragma once
// Internal: a bounded check of each B-tree page that libdb reads from a key file, and of
// each file it opens.
//
// libdb trusts the pages it reads: a damaged length or offset on a page makes it copy
// from outside the page, and a damaged child pointer can send a search round in a
// circle. Every page it reads goes through a check that refuses a page
// whose layout is not that of a B-tree page: libdb then fails the operation that needed
// the page, and the caller gets an error status instead of a crash. The check costs
// one pass over the page's item table, only for pages actually read, so it does not
// grow with the file.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace recfile::detail {

// What a page of a tree of duplicates must count, as the page pointing to it says.
constexpr std::uint32_t kAnyCount = 0xFFFFFFFFu;  // nothing said
constexpr std::uint32_t kTreeRoot = 0xFFFFFFFEu;  // the root: the total it keeps

// A page that a page points to, and the kinds it may be: a bit per page type allowed,
// the level (0: any), in a tree of duplicates the records it must count, and, the first
// overflow page of an item, the item's length (what its chain of pages must hold).
struct PageLink {
  std::uint32_t target;
  std::uint32_t types;
  unsigned char level;
  std::uint32_t count = kAnyCount;
  std::uint32_t bytes = kAnyCount;
};

// True when the `size` bytes at `page` (a page of `pageSize` bytes, the missing tail
// of a short read counted as zeros) can be page `pageNumber` of a B-tree of Berkeley
// DB 5.3 in little-endian order: its header, item table and items lie inside the
// page, every item is of a kind that the page's type allows, no child pointer names the
// page itself or the meta page, the items, each named once, fill the page from its
// free space to its end, as libdb keeps them, and the keys of a leaf of the main tree
// are in libdb's order (keys kept on overflow pages aside). The pages it points to (the
// meta page: the root), with the kinds they must be, are added to `links` when given.
bool validBtreePage(const unsigned char* page, std::size_t size, std::size_t pageSize, std::uint32_t pageNumber,
                    std::vector<PageLink>* links = nullptr);

// The checks of the key files of this layer, made on libdb's access to them (the I/O
// functions of PrivateLibdb.h). Each positioned read of a page goes through
// validBtreePage and is held against what the pages read before from the same file say
// of it (kinds, the chain of leaves both ways, and the length of an overflow item: the
// data lengths of its chain of pages add up to it). A page that fails is refused: it is
// not handed to libdb. A page that passes has its free space zeroed and the record counts
// of a tree of duplicates checked against its leaves, so that no index libdb works out
// from them leads outside the page and no leaf is skipped.
//
// A file of this layer is opened or closed on descriptor `fd`: nothing is known of it.
void forgetFile(int fd);
// libdb writes to `fd`: what was read from the file before no longer binds what comes after.
void forgetPagesOnWrite(int fd);
// libdb read `got` bytes (or failed: -1) into `buffer` of `length` bytes at offset `at`
// of `fd`. False: the page is refused. A read that is no page (its length or offset) is
// not checked.
bool acceptPageRead(int fd, void* buffer, std::size_t length, off_t at, ssize_t got);

}  // namespace recfile::detail
