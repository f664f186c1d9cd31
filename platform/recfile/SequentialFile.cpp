#include "platform/recfile/SequentialFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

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

// A thread of the run-time that does one job at a time for the file: writing a block of
// records behind the caller.
class SequentialFile::Worker {
 public:
  Worker() : thread_(startHelperThread([this] { loop(); })) {}
  ~Worker() {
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
  void submit(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      job_ = std::move(job);
      busy_ = true;
    }
    changed_.notify_all();
  }
  // Waits until the job handed over last is done.
  void wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
  }

 private:
  void loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return busy_ || stop_; });
      if (!busy_) return;
      lock.unlock();
      job_();
      lock.lock();
      busy_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: started once the rest is ready
};

SequentialFile::SequentialFile(std::size_t recordLength)
    : recordLength_(recordLength == 0 ? 1 : recordLength), capacity_(std::max(kBufferBytes, recordLength_)) {}

SequentialFile::~SequentialFile() {
  if (isOpen()) close();
}

void SequentialFile::writeBehind(std::size_t blockBytes) {
  if (writeBehind_ || isOpen()) return;
  if (!worker_) worker_ = std::make_unique<Worker>();
  if (!worker_->started()) {  // no thread to write behind: the caller's writes write the blocks
    worker_.reset();
    return;
  }
  capacity_ = std::max(blockBytes, recordLength_);
  buffer_ = std::make_unique<char[]>(capacity_);
  spare_ = std::make_unique<char[]>(capacity_);
  writeBehind_ = true;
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

// Writes the buffered records. A write that fails part-way (a full disk) has stored part
// of a record: the file is cut back to its last whole record, so that the records
// written after the failure stay aligned. The records not stored are lost.
FileStatus SequentialFile::flush() {
  if (!writeBehind_) {
    const FileStatus st = writeOut(buffer_.get(), pending_);
    pending_ = 0;
    return st;
  }
  // Write-behind: the block before this one must be written before this one goes; then
  // the caller fills the other buffer while this one is written.
  const FileStatus before = waitForWrite();
  if (pending_ > 0) {
    const char* block = buffer_.get();
    const std::size_t size = pending_;
    worker_->submit([this, block, size] { writeStatus_ = writeOut(block, size); });
    std::swap(buffer_, spare_);
    pending_ = 0;
  }
  return before;
}

FileStatus SequentialFile::waitForWrite() {
  worker_->wait();
  const FileStatus st = writeStatus_;
  writeStatus_ = status::Success;
  return st;
}

FileStatus SequentialFile::writeOut(const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd_, data + done, std::min(size - done, writePiece_));
    if (put < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN && detail::waitForOutput(fd_)) continue;
      const FileStatus st = writeErrorStatus(errno);
      cutToWholeRecords(written_ + done);
      return st;
    }
    done += static_cast<std::size_t>(put);
  }
  written_ += size;
  return status::Success;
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
    if (FileStatus st = flush(); !st.successful()) {
      detail::actOnPendingSignal();  // a write that a signal ended is no failure to report
      return st;
    }
  }
  std::memcpy(buffer_.get() + pending_, record, recordLength_);
  pending_ += recordLength_;
  detail::actOnPendingSignal();  // the record is in: the exit routine's close writes it
  return status::Success;
}

FileStatus SequentialFile::close() {
  if (!isOpen()) return status::NotOpen;
  FileStatus st = status::Success;
  if (mode_ == Mode::Output) {
    st = flush();
    if (writeBehind_) {
      const FileStatus last = waitForWrite();
      if (st.successful()) st = last;
    }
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
