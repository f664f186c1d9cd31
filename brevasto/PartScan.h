#pragma once
// The record search over the window, split into parts that helper threads search at once
// while the caller goes on filling the window. Each part is a range of record starts,
// searched among the bytes up to its last start's record end; the parts handed over
// follow one another, so every record start is decided once, and the records come back
// in stream order.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace brevasto {

// Record starts per part: small enough that the parts of one window keep the helpers
// busy and the last one is done soon after the window is full.
inline constexpr std::size_t kScanPartBytes = 256 * 1024;

// A part whose records cover less than a quarter of it (a sparse dump, where the search
// costs little) makes the next part be searched by the caller at once, while its bytes are
// still in the caller's cache: handing such parts to helpers costs more than it saves, as
// the helpers' reads of the window slow down the caller's reads into it. A part under
// kSparseRuleMinBytes (the rest of a window, or a test's small parts) is too small to
// tell and leaves the verdict as it was; before the first verdict the parts go to the
// helpers.
inline constexpr std::size_t kSparseRuleMinBytes = 64 * 1024;

// The processors this process may run on.
unsigned availableCores();

class PartScan {
 public:
  // `partBytes`: record starts per part (at least 1). `helpers`: threads that search
  // besides the caller, which searches the parts no helper has taken when it collects.
  PartScan(std::size_t partBytes, unsigned helpers);
  ~PartScan();
  PartScan(const PartScan&) = delete;
  PartScan& operator=(const PartScan&) = delete;

  // Hands over the record starts [begin, end) of `data`: the records found are those of
  // nextRecord() among data[begin, end + 827). Those bytes must stay unchanged until the
  // next collect(); nothing else of `data` is read. The caller searches the part itself
  // at once when the part searched last was sparse and no part waits for a helper.
  void submit(const unsigned char* data, std::size_t begin, std::size_t end);

  // Passes each record start found in the parts handed over and not collected yet to
  // `take`, in stream order, each part as soon as it is searched; then forgets the parts.
  template <typename Take>
  void collect(Take&& take) {
    for (; collected_ < submitted_; ++collected_) {
      for (std::uint32_t start : finish(collected_).found) take(start);
    }
    forget();
  }

  // The same for the parts already searched, up to the first that is not: waits for none.
  template <typename Take>
  void collectSearched(Take&& take) {
    for (; collected_ < submitted_ && searched(collected_); ++collected_) {
      for (std::uint32_t start : parts_[collected_]->found) take(start);
    }
  }

  std::size_t partBytes() const { return partBytes_; }

 private:
  struct Part {
    const unsigned char* data = nullptr;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<std::uint32_t> found;
    bool done = false;
  };
  const Part& finish(std::size_t index);
  bool searched(std::size_t index);
  // Searches a part taken by this thread; then, with the lock held again, marks it done.
  void searchTaken(Part& part, std::unique_lock<std::mutex>& lock);
  void forget();
  void help();

  const std::size_t partBytes_;
  std::mutex mutex_;
  std::condition_variable work_;              // a part was handed over, or the helpers stop
  std::condition_variable finished_;          // a part was searched
  std::vector<std::unique_ptr<Part>> parts_;  // in stream order; kept for reuse
  std::size_t submitted_ = 0;                 // parts handed over since the last collect
  std::size_t taken_ = 0;                     // parts taken by a searcher, in order
  std::size_t collected_ = 0;                 // parts whose records have been passed on
  bool sparse_ = false;                       // the part searched last was sparse
  bool stop_ = false;
  std::vector<std::thread> helpers_;  // last: they use the members above
};

}  // namespace brevasto
