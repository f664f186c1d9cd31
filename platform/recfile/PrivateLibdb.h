#pragma once
// Internal: the layer's own instance of libdb, whose access to the key files goes through
// the page check (PageCheck.h).
//
// libdb keeps its I/O functions (db_env_set_func_*) in one setting for its whole copy in
// the process, and the process may be someone else's: a host with Berkeley DB files of
// its own, I/O functions of its own, threads inside libdb at any moment, and the right to
// unload us. So the layer never uses that copy. It loads a private one with dlmopen, in a
// link-map namespace of its own (with its own C library): the I/O functions are set on it
// once, before its first handle, and every descriptor it opens is one of ours. Nothing of
// ours is ever set in, read from or called by the host's libdb, and no thread of the host
// runs our code through it.
//
// Every handle of the layer is made by createDatabase and closed by closeDatabase. The
// namespace stays until the layer is unloaded (the module that holds it is closed, or the
// program ends) and its last handle is closed; then it is released, so that a host can load
// and unload the module any number of times.
//
// Across the two C libraries: no memory is allocated on one side and freed on the other
// (every DBT the layer hands to libdb is its own, or libdb's own buffer that libdb frees),
// and the I/O functions give their errors through the private copy's errno, which libdb
// reads.
//
// On our files: an open refuses, at once, a file that is not a regular file (a FIFO
// would block the open); a read of a page that the page check refuses fails with
// EBADMSG, and so does libdb's retry of it (a seek to the page and a plain read), so that
// libdb fails the operation that needed the page.
#include <db.h>

namespace recfile::detail {

// A new handle of the private libdb, as db_create(db, nullptr, 0) makes one: 0, or an
// error number (ELIBACC, with a message on stderr naming the library, when it cannot be
// loaded).
int createDatabase(DB** db);

// Closes a handle that createDatabase made (db->close(db, flags)).
int closeDatabase(DB* db, u_int32_t flags = 0);

}  // namespace recfile::detail
