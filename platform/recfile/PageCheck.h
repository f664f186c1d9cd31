#pragma once
// Internal: a bounded check of each B-tree page that libdb reads from a key file.
//
// libdb trusts the pages it reads: a damaged length or offset on a page makes it copy
// from outside the page, and a damaged child pointer can send a search round in a
// circle. Every page it reads goes through checkedPageRead(), which refuses a page
// whose layout is not that of a B-tree page: libdb then fails the operation that needed
// the page, and the caller gets an error status instead of a crash. The check costs
// one pass over the page's item table, only for pages actually read, so it does not
// grow with the file.
#include <cstddef>
#include <cstdint>

namespace recfile::detail {

// True when the `size` bytes at `page` (a page of `pageSize` bytes, the missing tail
// of a short read counted as zeros) can be page `pageNumber` of a B-tree of Berkeley
// DB 5.3 in little-endian order: its header, item table and items lie inside the
// page, every item is of a kind that the page's type allows, and no child pointer
// names the page itself or the meta page.
bool validBtreePage(const unsigned char* page, std::size_t size, std::size_t pageSize, std::uint32_t pageNumber);

// Routes libdb's reads of whole pages through validBtreePage (once per process,
// before the first database is opened). A page that fails the check is not handed to
// libdb: the read fails with EBADMSG.
void checkPagesOnRead();

}  // namespace recfile::detail
