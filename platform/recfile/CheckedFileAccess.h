#pragma once
// Internal: libdb's access to the key files of this layer, routed through the page check
// (PageCheck.h), and to nothing else.
//
// libdb's I/O functions (db_env_set_func_open, _close, _pread, _pwrite, _seek) are one
// setting for the whole process, which may be someone else's: a host that keeps Berkeley
// DB files of its own, or runs COBOL programs over them, and may unload us. So they are
// ours only while one of our calls into libdb runs (a CheckedFileAccess is held, on any
// thread), and they act only on the descriptors our own calls opened: every other
// descriptor gets exactly what libdb does without them (or what the functions set before
// ours do). When the last call ends, the functions set before ours are put back: between
// our calls nothing of ours is left in libdb.
//
// On our files: an open refuses, at once, a file that is not a regular file (a FIFO
// would block the open); a read of a page that the page check refuses fails with
// EBADMSG, and so does libdb's retry of it (a seek to the page and a plain read), so that
// libdb fails the operation that needed the page.

namespace recfile::detail {

// Held around every call of this layer into libdb; may nest.
class CheckedFileAccess {
 public:
  CheckedFileAccess();
  ~CheckedFileAccess();
  CheckedFileAccess(const CheckedFileAccess&) = delete;
  CheckedFileAccess& operator=(const CheckedFileAccess&) = delete;
};

}  // namespace recfile::detail
