/*
 * Splits the record search into parts that helper threads and the caller search at once. Parts are
 * reused slots in parts_, and the counters submitted_, taken_ and collected_ advance in stream
 * order under mutex_, so each part is taken by exactly one thread. submit fills the next slot and
 * either wakes a helper or searches it at once. finish searches a part that no helper has taken
 * yet, then waits until it is done. forget resets the counters after a collect.
 */
#include "brevasto/PartScan.h"

#include <sched.h>

#include "brevasto/CheckRecord.h"
#include "brevasto/RecordSearch.h"
#include "platform/modules/Modules.h"

namespace brevasto {

unsigned availableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Counts the processors in this process's affinity set, falling back to the online count, or to
  // 1 when that is unknown.
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  const unsigned online = std::thread::hardware_concurrency();
  return online == 0 ? 1 : online;
}

PartScan::PartScan(std::size_t partBytes, unsigned helpers) : partBytes_(partBytes == 0 ? 1 : partBytes) {
  // Helpers that cannot start (a process-count limit) leave their parts to the caller.
  for (unsigned i = 0; i < helpers; ++i) {
    std::thread helper = recfile::startHelperThread([this] { help(); });
    if (!helper.joinable()) break;
    helpers_.push_back(std::move(helper));
  }
}

PartScan::~PartScan() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so that a helper cannot miss it between testing its wait condition and
    // sleeping.
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void PartScan::submit(const unsigned char* data, std::size_t begin, std::size_t end) {
  std::unique_lock lock(mutex_);
  // A new slot is allocated only when more parts are pending than ever before.
  if (submitted_ == parts_.size()) parts_.push_back(std::make_unique<Part>());
  Part& part = *parts_[submitted_++];
  part.data = data;
  part.begin = begin;
  part.end = end;
  part.found.clear();
  part.done = false;
  // taken_ + 1 == submitted_ means no earlier part is still waiting for a helper, so taking this
  // one here keeps parts taken in order.
  if ((sparse_ || helpers_.empty()) && taken_ + 1 == submitted_) {
    ++taken_;
    searchTaken(part, lock);
    return;
  }
  lock.unlock();
  work_.notify_one();
}

void PartScan::searchTaken(Part& part, std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  searchPart(part.data, part.begin, part.end, part.found);
  lock.lock();
  part.done = true;
  const std::size_t bytes = part.end - part.begin;
  // For example, a 256 KiB part holding 50 records gives 50 × 828 × 4 = 165,600, which is under
  // 262,144, so the part counts as sparse.
  if (bytes >= kSparseRuleMinBytes) sparse_ = part.found.size() * kRecordLength * 4 < bytes;
}

// Part `index` searched: by the caller itself when no helper has taken it yet.
const PartScan::Part& PartScan::finish(std::size_t index) {
  std::unique_lock lock(mutex_);
  Part& part = *parts_[index];
  // Only the next untaken part can be claimed here; any earlier part has already been taken by a
  // helper.
  if (taken_ == index) {
    ++taken_;
    searchTaken(part, lock);
  }
  finished_.wait(lock, [&] { return part.done; });
  return part;
}

bool PartScan::searched(std::size_t index) {
  std::lock_guard lock(mutex_);
  return parts_[index]->done;
}

void PartScan::forget() {
  std::lock_guard lock(mutex_);
  submitted_ = 0;
  taken_ = 0;
  collected_ = 0;
}

void PartScan::help() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || taken_ < submitted_; });
    if (stop_) return;
    Part& part = *parts_[taken_++];
    searchTaken(part, lock);
    finished_.notify_all();
  }
}

}  // namespace brevasto
