#include "engine/PageIndex.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <string_view>

#include "engine/Engine.h"
#include "engine/RecordLayout.h"

namespace engine {
namespace {

bool sameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Scans the file line by line. A line ends at CR LF or at a CR alone; a LF alone is
// part of the line. Only the first six characters of a line decide what it is.
class Scanner {
 public:
  explicit Scanner(PageIndex& index) : index_(index) {}

  // Feeds the next n bytes, which start at file offset base; false once reading must
  // stop (a separator whose page number is no number).
  bool Feed(const char* data, size_t n, std::uint64_t base) {
    size_t k = 0;
    while (k < n) {
      if (afterCr_) {
        afterCr_ = false;
        if (data[k] == '\n') {  // the LF of a CR LF
          ++k;
          continue;
        }
      }
      const void* cr = std::memchr(data + k, '\r', n - k);
      const size_t end = cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - data) : n;
      if (end > k) {
        if (!open_) {
          open_ = true;
          start_ = base + k;
        }
        for (size_t j = k; j < end && headLength_ < sizeof head_; ++j) head_[headLength_++] = data[j];
        length_ += end - k;
      }
      if (cr == nullptr) return true;
      if (!EndLine()) return false;
      afterCr_ = true;
      k = end + 1;
    }
    return true;
  }

  // The file's end: a last line without a line end is a line too.
  void Finish() {
    if (open_) EndLine();
  }

 private:
  bool EndLine() {
    PageIndex::LineRef ref;
    ref.lineNo = index_.lineCount++;
    ref.length = length_;
    ref.offset = open_ ? start_ : 0;
    const std::string_view head(head_, headLength_);
    length_ = 0;
    headLength_ = 0;
    open_ = false;
    index_.lastSeparator.reset();
    if (Field(head, PageSeparator::Mark) == "PAG") {
      const std::optional<std::int16_t> page = ToInt16(Field(head, PageSeparator::PageNumber));
      if (!page) {
        index_.badSeparator = ref;
        return false;
      }
      counters_.page = *page;
      counters_.highest = std::max(counters_.highest, counters_.page);
      index_.atEnd = counters_;
      index_.lastSeparator = ref;
      return true;
    }
    ref.highest = static_cast<std::uint64_t>(counters_.highest);
    index_.AddLine(counters_.page, ref);
    return true;
  }

  PageIndex& index_;
  char head_[6] = {};
  size_t headLength_ = 0;
  std::uint64_t length_ = 0;
  bool open_ = false;
  bool afterCr_ = false;
  std::uint64_t start_ = 0;
  PageIndex::Counters counters_;
};

}  // namespace

void PageIndex::AddLine(int page, const LineRef& ref) {
  if (page < kMinPage || page > kMaxPage) return;
  std::vector<LineRef>& lines = pages_[static_cast<size_t>(page - kMinPage)];
  if (lines.size() < kLinesKept) lines.push_back(ref);  // later ones are never stored
}

const std::vector<PageIndex::LineRef>& PageIndex::Lines(int page) const {
  static const std::vector<LineRef> none;
  if (page < kMinPage || page > kMaxPage) return none;
  return pages_[static_cast<size_t>(page - kMinPage)];
}

bool PageIndex::Matches(const struct stat& st, const std::string& path) const {
  if (size_ < 0 || path != path_ || st.st_dev != dev_ || st.st_ino != ino_ || st.st_size != size_ ||
      !sameTime(st.st_mtim, mtime_) || !sameTime(st.st_ctim, ctime_))
    return false;
  return Settled(mtime_, ctime_, readStart_);
}

bool PageIndex::Settled(const struct timespec& mtime, const struct timespec& ctime, const struct timespec& readStart) {
  // File times are cut to the file system's step: a clock tick, or ten milliseconds
  // (exFAT), whole seconds, two seconds (FAT). A change made later within the step of
  // the last change keeps the times, so a parse is trusted only when it began after that
  // step. The step is guessed from the times themselves: the largest power of ten of
  // nanoseconds that divides both (whole seconds count as two).
  constexpr long long kSecond = 1000000000LL;
  long long step = 1;
  while (step < kSecond && mtime.tv_nsec % (step * 10) == 0 && ctime.tv_nsec % (step * 10) == 0) step *= 10;
  if (step == kSecond) step = 2 * kSecond;
  const auto ns = [](const struct timespec& t) { return static_cast<long long>(t.tv_sec) * kSecond + t.tv_nsec; };
  return ns(readStart) >= ns(mtime) + step && ns(readStart) >= ns(ctime) + step;
}

bool PageIndex::Build(int fd, const struct stat& st, const std::string& path) {
  *this = PageIndex();
  clock_gettime(CLOCK_REALTIME_COARSE, &readStart_);
  Scanner scanner(*this);
  std::vector<char> buffer(1 << 20);
  std::uint64_t offset = 0;
  bool first = true;
  try {
    for (;;) {
      const ssize_t n = pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset));
      if (n < 0) {
        if (errno == EINTR) continue;
        if (first) return false;
        readErrorAt = lineCount;
        break;
      }
      first = false;
      if (n == 0) {
        scanner.Finish();
        break;
      }
      if (!scanner.Feed(buffer.data(), static_cast<size_t>(n), offset)) break;
      offset += static_cast<std::uint64_t>(n);
    }
  } catch (const std::bad_alloc&) {
    readErrorAt = lineCount;  // no memory to index the rest: reading ends there, as at a read error
  }
  path_ = path;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  size_ = st.st_size;
  mtime_ = st.st_mtim;
  ctime_ = st.st_ctim;
  return true;
}

}  // namespace engine
