#pragma once
// Indexed files: fixed-length records with a prime key and alternate keys.
//
// The on-disk layout is the one GnuCOBOL 3 uses with Berkeley DB 5.3, so COBOL
// programs and ours read each other's files: one B-tree per key, the prime key in
// the file NAME (key = prime key bytes, data = the record), alternate key i in NAME.i
// (key = the alternate key's bytes, data = the prime key; with duplicates, the prime
// key plus a 4-byte little-endian counter).
//
// A key is a list of (offset, length) components of the record; its value is the
// components joined in the order listed. Key number 0 is the prime key, 1..N the
// alternate keys in the order given.
//
// No operation throws. A missing or damaged key file is an error status ("30"),
// never an empty index. Opening checks only what is cheap (each key file present, a
// B-tree with the duplicates flag its key declares, the length of the first record),
// as GnuCOBOL opens: damage inside the file shows as an error status on the read that
// meets it.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recfile/FileStatus.h"

namespace recfile {

struct KeyComponent {
  std::size_t offset = 0;
  std::size_t length = 0;
};

struct KeyDefinition {
  std::vector<KeyComponent> components;
  bool duplicates = false;  // alternate keys only: WITH DUPLICATES
  std::size_t length() const;
};

class IndexedFile {
 public:
  IndexedFile(std::size_t recordLength, KeyDefinition primeKey, std::vector<KeyDefinition> alternateKeys);
  ~IndexedFile();  // closes the file when it is still open
  IndexedFile(const IndexedFile&) = delete;
  IndexedFile& operator=(const IndexedFile&) = delete;

  // "35" when the file is missing; "30" when a key file is missing, is not a regular
  // file (refused at once: a FIFO would block), is no B-tree, has
  // another duplicates flag than its key, or is empty beside records; "39" when its
  // records have another length. Like GnuCOBOL, no locks are taken, so a file that a
  // COBOL program holds open while writing opens, with its last flushed state.
  FileStatus openInput(std::string_view name);
  FileStatus openInputOutput(std::string_view name);
  // Creates the file and its key files empty (replacing existing ones).
  FileStatus openOutput(std::string_view name);

  // Positions on the first record whose key `keyNumber` is not less than the value
  // taken from `record` (the key's components in the record area). With a
  // `keyLength` shorter than the key, only its first `keyLength` bytes are compared.
  // "23" when there is no such record (the next readNext gives "46").
  // keyLength 0 means the whole key.
  FileStatus start(int keyNumber, const char* record, std::size_t keyLength = 0);

  // The next record in the order of the current key (the prime key after open).
  // "10" past the last record, then "46"; "46" after a failed start;
  // "43" when the stored record has another length; "23" when an alternate entry
  // names a record that is not in the file (a stale or foreign key file: the next
  // read goes on with the entry after it); "30" on damage met while reading, or an
  // entry whose record does not carry the entry's key value (its prime key, or the
  // alternate key read by) (the reads after it give "46" until the next start).
  FileStatus readNext(char* record);

  // "22" when the prime key or a unique alternate key exists already (nothing is
  // stored); "02" when a duplicate alternate key was stored; "48" when not open
  // for output or input-output.
  FileStatus write(const char* record);

  // "42" when the file is not open.
  FileStatus close();

  bool isOpen() const;
  std::size_t recordLength() const { return recordLength_; }
  // Linux path of the prime file of the last open.
  const std::string& path() const;

 private:
  struct Impl;
  std::size_t recordLength_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace recfile
