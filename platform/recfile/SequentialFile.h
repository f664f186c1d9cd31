#pragma once
// Record-sequential files: fixed-length records back to back, no separators.
//
// Names are the caller's fixed-length name fields (trailing blanks are dropped) and
// go through winpath::toLinux, so Windows names ("O:\TREMALK4\dorn01.BIN") work.
// No operation throws: each returns the two-character status.
//
// Reading is buffered inside the run-time: readNext() of a short record costs a
// memcpy, not a system call. readRecords() hands over many records at once and is
// the same as that many readNext() calls.
#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/recfile/FileStatus.h"

namespace recfile {

class SequentialFile {
 public:
  explicit SequentialFile(std::size_t recordLength);
  ~SequentialFile();  // closes the file when it is still open (written records are kept)
  SequentialFile(const SequentialFile&) = delete;
  SequentialFile& operator=(const SequentialFile&) = delete;

  // Reading starts at the first record. "35" when the file does not exist.
  FileStatus openInput(std::string_view name);
  // Creates the file empty (replacing an existing one). A pipe or FIFO is written in pieces
  // of whole records (within PIPE_BUF), so it only ever receives whole records; a write that
  // waits for it gives way to a signal that ends the program (endOnSignals).
  FileStatus openOutput(std::string_view name);

  // Copies the next record into `record` (recordLength() bytes).
  //   "00" a record was read; "10" end of file (then "46" on further reads);
  //   9/018 the file ends inside a record (the record area is left unchanged);
  //   "47" the file is not open for input; "30" a read error.
  FileStatus readNext(char* record) {
    if (next_ != end_) {
      if (recordLength_ == 1) {  // files of bytes: no call at all
        *record = *next_++;
        return status::Success;
      }
      if (static_cast<std::size_t>(end_ - next_) >= recordLength_) return copyRecord(record);
    }
    return readNextSlow(record);
  }

  // Copies up to `maxRecords` whole records into `records`; `count` tells how many.
  // "00" with count >= 1; at the end of the file count is 0 and the status is that
  // of readNext() ("10", then "46"; 9/018 when the file ends inside a record).
  FileStatus readRecords(char* records, std::size_t maxRecords, std::size_t& count);

  // Appends one record (recordLength() bytes). "48" when not open for output,
  // "34" when the disk is full, "30" on another write error. Records are buffered and
  // written in blocks; when a block's write fails part-way, the file is cut back to its
  // last whole record (the rest of the block is lost), so it always holds whole records.
  FileStatus write(const char* record);

  // Appends the `count` records at records[0], records[1] ... (recordLength() bytes each,
  // anywhere in the caller's memory), as that many write() calls would, without copying
  // them: the file is written straight from where they lie (writev). With write-behind
  // they are handed over and written later, and the status is that of the records handed
  // over before.
  FileStatus writeRecords(const char* const* records, std::size_t count);

  // "42" when the file is not open; a failure to write buffered records gives "34" or "30".
  FileStatus close();

  // Output, before the open: the records of writeRecords() are written by a thread of the
  // run-time, in order, while the caller goes on. The caller keeps each record's bytes
  // unchanged until waitForRecords() has seen it written. A failed write shows in the
  // status of a later writeRecords(), waitForRecords() or close(); close() first writes every
  // record handed over. When no thread can start (a process-count limit), writeRecords()
  // writes at once.
  void writeBehind();
  // Write-behind: waits until the first `count` records handed to writeRecords() are
  // written (or their write has failed); the status of a write that failed since the last
  // status given. At once without write-behind.
  FileStatus waitForRecords(std::uint64_t count);

  bool isOpen() const { return mode_ != Mode::Closed; }
  // True when both are open on the same file (same device and inode), whatever the
  // names: a link, or the same file by another name.
  bool isSameFileAs(const SequentialFile& other) const;
  std::size_t recordLength() const { return recordLength_; }
  // Linux path of the last open.
  const std::string& path() const { return path_; }

 private:
  enum class Mode { Closed, Input, Output };
  FileStatus readNextSlow(char* record);
  FileStatus copyRecord(char* record);
  FileStatus endOfData();
  std::size_t refill();
  class Writer;
  FileStatus flush();
  FileStatus writeOut(const char* data, std::size_t size);
  FileStatus writeGathered(const char* const* records, std::size_t count);
  FileStatus writePieces(iovec* pieces, std::size_t count, std::size_t size);
  FileStatus waitForAll();
  void cutToWholeRecords(std::uint64_t stored);

  std::size_t recordLength_;
  Mode mode_ = Mode::Closed;
  int fd_ = -1;
  bool atEnd_ = false;  // end of file already reported once
  bool readFailed_ = false;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  char* next_ = nullptr;               // input: next unread byte
  char* end_ = nullptr;                // input: end of the bytes read
  std::size_t pending_ = 0;            // output: bytes buffered, not yet written
  std::uint64_t written_ = 0;          // output: bytes in the file
  std::size_t writePiece_ = SIZE_MAX;  // output: most bytes per write() (pipes: whole records)
  std::uint64_t handedOver_ = 0;       // write-behind: records handed to the writer
  std::string path_;
  std::unique_ptr<Writer> writer_;  // write-behind; last: its thread uses the members above
};

}  // namespace recfile
