// The page loader: keeps the lines of page PagCorrente in Righe and counts the pages.
//
// Every call looks at the file anew. The first call, and every call after the file has
// changed on disk, reads the whole file once into a PageIndex; the lines of the page are
// then read back from their places in the file. The result is the one of reading the
// file from its first line to its last, line by line:
//  - a separator ("PAG" + page number in columns 4-6) opens a page; the next line takes
//    its slot, so only a separator that is the file's last line stays in the buffer;
//  - loading ends at a separator whose number is no number (that line stays in the slot
//    after the page's lines) and at any line that arrives when 999 lines are stored;
//    then NumPagine counts only the separators before that point and PagCorrente stays.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/PageIndex.h"
#include "platform/winpath/winpath.h"

namespace engine {
namespace {

constexpr int kMaxLines = Engine::kSlots - 1;  // slots 1 .. 999

class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens the file for reading; a missing file whose folder exists is created empty first.
int openOrCreate(const std::string& path) {
  // O_NONBLOCK: a pipe in place of the file must not hang the program (it is refused below)
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0 || errno != ENOENT) return fd;
  const int created = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (created < 0) return -1;  // the folder is missing or cannot be written
  close(created);
  return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

bool readAt(int fd, std::string& out, std::uint64_t offset, std::uint64_t length) {
  out.resize(length);  // throws when there is no memory for the line
  size_t done = 0;
  while (done < length) {
    const ssize_t n = pread(fd, out.data() + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads the lines of refs[0 .. count) into slots 1 .. count, in one read for every run
// of short lines that lie close together; a line of its own goes straight into its slot.
// Returns the lines read; a line that cannot be read (or has no memory) ends the reading.
int readLines(int fd, const std::vector<PageIndex::LineRef>& refs, int count,
              std::array<std::string, Engine::kSlots>& slots) {
  constexpr std::uint64_t kBlock = 1u << 22;
  std::string block;
  int i = 0;
  try {
    while (i < count) {
      int j = i + 1;
      std::uint64_t end = refs[i].offset + refs[i].length;
      while (j < count && refs[j].offset >= end && refs[j].offset - end <= 2 &&
             refs[j].offset + refs[j].length - refs[i].offset <= kBlock) {
        end = refs[j].offset + refs[j].length;
        ++j;
      }
      std::string& first = slots[static_cast<size_t>(i + 1)];
      if (j == i + 1) {
        if (!readAt(fd, first, refs[i].offset, refs[i].length)) {
          first = " ";
          return i;
        }
      } else {
        if (!readAt(fd, block, refs[i].offset, end - refs[i].offset)) return i;
        for (int k = i; k < j; ++k)
          slots[static_cast<size_t>(k + 1)].assign(block, refs[k].offset - refs[i].offset, refs[k].length);
      }
      i = j;
    }
  } catch (const std::bad_alloc&) {
    slots[static_cast<size_t>(i + 1)] = " ";
    return i;
  } catch (const std::length_error&) {
    slots[static_cast<size_t>(i + 1)] = " ";
    return i;
  }
  return count;
}

}  // namespace

void Engine::LoadFile() {
  const auto started = std::chrono::steady_clock::now();
  ++loaderStats_.loads;
  struct Timer {
    LoaderStats& stats;
    std::chrono::steady_clock::time_point start;
    ~Timer() { stats.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
  } timer{loaderStats_, started};

  for (int i = 1; i < kSlots; ++i) Righe[static_cast<size_t>(i)] = " ";
  PagLetta = 1;
  NumPagine = 1;

  const std::string path = winpath::toLinux(PrintCommandFile());
  FileHandle file(openOrCreate(path));
  if (file.get() < 0) return;
  struct stat st {};
  if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (!index_) index_ = std::make_unique<PageIndex>();
  if (!index_->Matches(st, path)) {
    ++loaderStats_.parses;
    if (!index_->Build(file.get(), st, path)) {
      index_.reset();
      return;
    }
  }
  const PageIndex& index = *index_;

  // Where reading stops, and why; the page counters at that point.
  enum class Stop { None, BadSeparator, ReadError, Full } stop = Stop::None;
  std::uint64_t stopAt = index.lineCount;
  PageIndex::Counters counters = index.atEnd;  // a bad separator or a read error ends the scan
  if (index.badSeparator) {
    stop = Stop::BadSeparator;
    stopAt = index.badSeparator->lineNo;
  }
  if (index.readErrorAt && *index.readErrorAt < stopAt) {
    stop = Stop::ReadError;
    stopAt = *index.readErrorAt;
  }
  const std::vector<PageIndex::LineRef>& lines = index.Lines(PagCorrente);
  if (lines.size() >= kMaxLines) {
    const std::uint64_t next = lines[kMaxLines - 1].lineNo + 1;  // the line after the 999th
    if (next < index.lineCount && next <= stopAt) {
      stop = Stop::Full;
      stopAt = next;
      counters = {PagCorrente, static_cast<std::int16_t>(lines[kMaxLines - 1].highest)};
    }
  }
  int kept = 0;
  while (kept < static_cast<int>(lines.size()) && kept < kMaxLines && lines[static_cast<size_t>(kept)].lineNo < stopAt)
    ++kept;

  const int read = readLines(file.get(), lines, kept, Righe);
  if (read < kept) {
    // A line that cannot be read (or held) ends the loading: what was read stays, and the
    // page count is the one met before that line.
    NumPagine = static_cast<std::int16_t>(lines[static_cast<size_t>(read)].highest);
    PagLetta = PagCorrente;
    index_.reset();
    return;
  }
  NumPagine = counters.highest;
  PagLetta = counters.page;
  std::string& next = Righe[static_cast<size_t>(kept + 1 < kSlots ? kept + 1 : kSlots - 1)];
  const std::optional<PageIndex::LineRef> stays = stop == Stop::BadSeparator                ? index.badSeparator
                                                  : stop == Stop::None && kept + 1 < kSlots ? index.lastSeparator
                                                                                            : std::nullopt;
  if (stays) {
    try {
      if (!readAt(file.get(), next, stays->offset, stays->length)) next = " ";
    } catch (const std::exception&) {
      next = " ";
    }
  }
  if (stop != Stop::None) return;
  if (PagCorrente > NumPagine) PagCorrente = 1;
}

}  // namespace engine
