#include "platform/recfile/SequentialFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/modules/Modules.h"
#include "platform/modules/ProcessEnd.h"
#include "platform/recfile/FileName.h"

namespace recfile {
namespace {

constexpr std::size_t kBufferBytes = 256 * 1024;

// read() that retries on EINTR; -1 on error. A read is a safe point for a signal that
// ends the program (endOnSignals): before it, and when a signal cuts it short.
ssize_t readSome(int fd, char* to, std::size_t bytes) {
  for (;;) {
    detail::actOnPendingSignal();
    const ssize_t got = ::read(fd, to, bytes);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// open() that retries when a signal cuts it short (a FIFO waits for its writer).
int openRetrying(const char* path, int flags, mode_t mode = 0) {
  for (;;) {
    detail::actOnPendingSignal();
    const int fd = ::open(path, flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Reads until `bytes` are in or the file ends; -1 on error.
ssize_t readFully(int fd, char* to, std::size_t bytes) {
  std::size_t total = 0;
  while (total < bytes) {
    const ssize_t got = readSome(fd, to + total, bytes - total);
    if (got < 0) return -1;
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(total);
}

FileStatus writeErrorStatus(int error) {
  return (error == ENOSPC || error == EDQUOT || error == EFBIG) ? status::NoSpace : status::PermanentError;
}

}  // namespace

// A thread of the run-time that writes the records handed over, in order, straight from
// where they lie, a writev() at a time.
class SequentialFile::Writer {
 public:
  explicit Writer(SequentialFile& file) : file_(file), thread_(startHelperThread([this] { loop(); })) {}
  ~Writer() {
    if (!started()) return;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  // False when the system started no thread (a process-count limit).
  bool started() const { return thread_.joinable(); }

  // Hands the records over; gives the status of the first write that failed since the last
  // status given and forgets it.
  FileStatus add(const char* const* records, std::size_t count) {
    FileStatus failed;
    {
      std::lock_guard lock(mutex_);
      queue_.insert(queue_.end(), records, records + count);
      failed = std::exchange(failed_, status::Success);
    }
    changed_.notify_all();
    return failed;
  }
  // Waits until `count` records are written; gives the status of the first write that failed
  // since the last call and forgets it.
  FileStatus wait(std::uint64_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return written_ >= count; });
    return std::exchange(failed_, status::Success);
  }

 private:
  void loop() {
    std::vector<const char*> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return next_ < queue_.size() || stop_; });
      if (next_ == queue_.size()) return;
      const std::size_t count = std::min<std::size_t>(queue_.size() - next_, IOV_MAX);
      batch.assign(queue_.begin() + static_cast<std::ptrdiff_t>(next_),
                   queue_.begin() + static_cast<std::ptrdiff_t>(next_ + count));
      next_ += count;
      if (next_ == queue_.size()) {
        queue_.clear();
        next_ = 0;
      }
      lock.unlock();
      const FileStatus st = file_.writeGathered(batch.data(), count);
      lock.lock();
      if (!st.successful() && failed_.successful()) failed_ = st;
      written_ += count;
      changed_.notify_all();
    }
  }

  SequentialFile& file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<const char*> queue_;  // records handed over; those before next_ are being written
  std::size_t next_ = 0;
  std::uint64_t written_ = 0;  // records written (or failed), in order
  FileStatus failed_;
  bool stop_ = false;
  std::thread thread_;  // last: started once the rest is ready
};

SequentialFile::SequentialFile(std::size_t recordLength)
    : recordLength_(recordLength == 0 ? 1 : recordLength), capacity_(std::max(kBufferBytes, recordLength_)) {}

SequentialFile::~SequentialFile() {
  if (isOpen()) close();
}

void SequentialFile::writeBehind() {
  if (writer_ || isOpen()) return;
  writer_ = std::make_unique<Writer>(*this);
  if (!writer_->started()) writer_.reset();  // no thread: writeRecords() writes at once
}

FileStatus SequentialFile::openInput(std::string_view name) {
  if (isOpen()) return status::AlreadyOpen;
  if (FileStatus st = detail::linuxPath(name, path_); !st.successful()) return st;
  fd_ = openRetrying(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return detail::openErrorStatus(errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {  // a folder opens, but reads fail
    ::close(fd_);
    fd_ = -1;
    return status::PermanentError;
  }
  if (!buffer_) buffer_ = std::make_unique<char[]>(capacity_);
  next_ = end_ = buffer_.get();
  atEnd_ = readFailed_ = false;
  mode_ = Mode::Input;
  return status::Success;
}

FileStatus SequentialFile::openOutput(std::string_view name) {
  if (isOpen()) return status::AlreadyOpen;
  if (FileStatus st = detail::linuxPath(name, path_); !st.successful()) return st;
  fd_ = openRetrying(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) return detail::createErrorStatus(errno);
  // A pipe or FIFO (or another device) may block: it is written without blocking and
  // waited for, so that a signal that ends the program also ends the wait. A pipe takes
  // writes of up to PIPE_BUF bytes whole or not at all: written in pieces of whole records
  // that fit in PIPE_BUF, it only ever holds whole records, whenever the writing stops.
  struct stat st {};
  writePiece_ = SIZE_MAX;
  if (::fstat(fd_, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    writePiece_ = std::max<std::size_t>(PIPE_BUF / recordLength_, 1) * recordLength_;
  }
  if (!buffer_) buffer_ = std::make_unique<char[]>(capacity_);
  next_ = end_ = nullptr;
  pending_ = 0;
  written_ = 0;
  mode_ = Mode::Output;
  return status::Success;
}

// Moves the unread bytes to the front and reads behind them; returns the bytes now
// available. Sets readFailed_ on a read error.
std::size_t SequentialFile::refill() {
  char* base = buffer_.get();
  std::size_t have = static_cast<std::size_t>(end_ - next_);
  if (have > 0 && next_ != base) std::memmove(base, next_, have);
  next_ = base;
  while (have < recordLength_) {
    const ssize_t got = readSome(fd_, base + have, capacity_ - have);
    if (got < 0) {
      readFailed_ = true;
      break;
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  end_ = base + have;
  return have;
}

// The status when no whole record is left in the buffer after a refill.
FileStatus SequentialFile::endOfData() {
  if (readFailed_) return status::PermanentError;
  if (atEnd_) return status::NoNextRecord;
  atEnd_ = true;
  if (end_ != next_) {
    next_ = end_;  // the bytes of the cut record are dropped
    return status::PartialRecord;
  }
  return status::EndOfFile;
}

FileStatus SequentialFile::copyRecord(char* record) {
  std::memcpy(record, next_, recordLength_);
  next_ += recordLength_;
  return status::Success;
}

FileStatus SequentialFile::readNextSlow(char* record) {
  if (mode_ != Mode::Input) return status::ReadNotAllowed;
  if (atEnd_ || readFailed_ || refill() < recordLength_) return endOfData();
  std::memcpy(record, next_, recordLength_);
  next_ += recordLength_;
  return status::Success;
}

FileStatus SequentialFile::readRecords(char* records, std::size_t maxRecords, std::size_t& count) {
  count = 0;
  if (mode_ != Mode::Input) return status::ReadNotAllowed;
  while (count < maxRecords && !atEnd_ && !readFailed_) {
    const std::size_t buffered = static_cast<std::size_t>(end_ - next_) / recordLength_;
    if (buffered > 0) {
      const std::size_t n = std::min(buffered, maxRecords - count);
      std::memcpy(records + count * recordLength_, next_, n * recordLength_);
      next_ += n * recordLength_;
      count += n;
      continue;
    }
    const std::size_t wanted = (maxRecords - count) * recordLength_;
    if (next_ == end_ && wanted >= capacity_) {
      // A large request goes straight into the caller's storage.
      const ssize_t got = readFully(fd_, records + count * recordLength_, wanted);
      if (got < 0) {
        readFailed_ = true;
        break;
      }
      const std::size_t whole = static_cast<std::size_t>(got) / recordLength_;
      const std::size_t rest = static_cast<std::size_t>(got) % recordLength_;
      count += whole;
      std::memcpy(buffer_.get(), records + count * recordLength_, rest);
      next_ = buffer_.get();
      end_ = next_ + rest;
      if (static_cast<std::size_t>(got) < wanted) break;  // the file has ended
      continue;
    }
    if (refill() < recordLength_) break;
  }
  if (count > 0) return status::Success;
  if (maxRecords == 0) return status::Success;
  return endOfData();
}

// Writes the buffered records.
FileStatus SequentialFile::flush() {
  const FileStatus st = writeOut(buffer_.get(), pending_);
  pending_ = 0;
  return st;
}

// In pieces that a pipe takes whole (writePiece_).
FileStatus SequentialFile::writeOut(const char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const std::size_t n = std::min(size - done, writePiece_);
    iovec piece{const_cast<char*>(data + done), n};
    if (const FileStatus st = writePieces(&piece, 1, n); !st.successful()) return st;
    done += n;
  }
  return status::Success;
}

// The records from where they lie, as many a writev() as a pipe takes whole (writePiece_)
// or the system allows.
FileStatus SequentialFile::writeGathered(const char* const* records, std::size_t count) {
  const std::size_t perCall = std::min<std::size_t>(std::max<std::size_t>(writePiece_ / recordLength_, 1), IOV_MAX);
  iovec pieces[IOV_MAX];
  for (std::size_t first = 0; first < count;) {
    const std::size_t n = std::min(perCall, count - first);
    for (std::size_t i = 0; i < n; ++i) pieces[i] = {const_cast<char*>(records[first + i]), recordLength_};
    if (const FileStatus st = writePieces(pieces, n, n * recordLength_); !st.successful()) return st;
    first += n;
  }
  return status::Success;
}

// Writes the `count` pieces, `size` bytes in all, waiting for a pipe that takes no more
// (a signal ends the wait). A write that fails part-way (a full disk) has stored part of a
// record: the file is cut back to its last whole record, so that the records written after
// the failure stay aligned. The records not stored are lost.
FileStatus SequentialFile::writePieces(iovec* pieces, std::size_t count, std::size_t size) {
  iovec* piece = pieces;
  iovec* const end = pieces + count;
  for (std::size_t done = 0; done < size;) {
    const ssize_t put = ::writev(fd_, piece, static_cast<int>(end - piece));
    if (put < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN && detail::waitForOutput(fd_)) continue;
      const FileStatus st = writeErrorStatus(errno);
      cutToWholeRecords(written_ + done);
      return st;
    }
    done += static_cast<std::size_t>(put);
    for (std::size_t left = static_cast<std::size_t>(put); left > 0 && piece < end;) {
      const std::size_t used = std::min(left, piece->iov_len);
      piece->iov_base = static_cast<char*>(piece->iov_base) + used;
      piece->iov_len -= used;
      left -= used;
      if (piece->iov_len == 0) ++piece;
    }
  }
  written_ += size;
  return status::Success;
}

// Write-behind: every record handed over written, then the status of any that failed.
FileStatus SequentialFile::waitForAll() { return writer_ ? writer_->wait(handedOver_) : status::Success; }

FileStatus SequentialFile::waitForRecords(std::uint64_t count) {
  if (!writer_) return status::Success;
  const FileStatus st = writer_->wait(count);
  if (!st.successful()) detail::actOnPendingSignal();  // a write that a signal ended is no failure to report
  return st;
}

void SequentialFile::cutToWholeRecords(std::uint64_t stored) {
  const std::uint64_t whole = stored - stored % recordLength_;
  if (whole != stored && ::ftruncate(fd_, static_cast<off_t>(whole)) == 0) {
    ::lseek(fd_, static_cast<off_t>(whole), SEEK_SET);
    stored = whole;
  }
  written_ = stored;
}

FileStatus SequentialFile::write(const char* record) {
  if (mode_ != Mode::Output) return status::WriteNotAllowed;
  if (pending_ + recordLength_ > capacity_) {
    FileStatus st = waitForAll();  // the records handed over go first
    if (const FileStatus flushed = flush(); st.successful()) st = flushed;
    if (!st.successful()) {
      detail::actOnPendingSignal();  // a write that a signal ended is no failure to report
      return st;
    }
  }
  std::memcpy(buffer_.get() + pending_, record, recordLength_);
  pending_ += recordLength_;
  detail::actOnPendingSignal();  // the record is in: the exit routine's close writes it
  return status::Success;
}

FileStatus SequentialFile::writeRecords(const char* const* records, std::size_t count) {
  if (mode_ != Mode::Output) return status::WriteNotAllowed;
  FileStatus st = status::Success;
  if (writer_) {
    st = writer_->add(records, count);  // the failure of an earlier write, if any
    handedOver_ += count;
  } else {
    if (pending_ > 0) st = flush();  // the records buffered go first
    if (const FileStatus written = writeGathered(records, count); st.successful()) st = written;
  }
  // The records are in: the exit routine's close writes them. A write that a signal ended
  // is no failure to report.
  detail::actOnPendingSignal();
  return st;
}

FileStatus SequentialFile::close() {
  if (!isOpen()) return status::NotOpen;
  FileStatus st = status::Success;
  if (mode_ == Mode::Output) {
    st = waitForAll();
    if (const FileStatus flushed = flush(); st.successful()) st = flushed;
  }
  if (::close(fd_) != 0 && st.successful() && mode_ == Mode::Output) st = writeErrorStatus(errno);
  fd_ = -1;
  mode_ = Mode::Closed;
  next_ = end_ = nullptr;
  if (!st.successful()) detail::actOnPendingSignal();
  return st;
}

bool SequentialFile::isSameFileAs(const SequentialFile& other) const {
  if (!isOpen() || !other.isOpen()) return false;
  struct stat mine {};
  struct stat theirs {};
  return ::fstat(fd_, &mine) == 0 && ::fstat(other.fd_, &theirs) == 0 && mine.st_dev == theirs.st_dev &&
         mine.st_ino == theirs.st_ino;
}

}  // namespace recfile
