#include "brevasto/SalvageRun.h"

#include <algorithm>
#include <cstring>

#include "brevasto/CheckRecord.h"
#include "platform/modules/Clock.h"
#include "platform/textscreen/TextScreen.h"

namespace brevasto {
namespace {

constexpr std::string_view kOutputName = "O:\\tremalk4\\ARGTELEN.SEQ";
constexpr std::string_view kFileTag = "ARGTELEN: ";

template <std::size_t N>
void moveName(std::array<char, N>& field, std::string_view name) {
  field.fill(' ');
  std::memcpy(field.data(), name.data(), std::min(N, name.size()));
}

template <std::size_t N>
std::string_view view(const std::array<char, N>& field) {
  return {field.data(), N};
}

}  // namespace

void formatCounter(std::uint64_t value, char* field, std::size_t width) {
  for (std::size_t i = width; i > 0; --i) {
    field[i - 1] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

std::array<char, 10> ProgressFigure(std::uint64_t totalByteCount) {
  // The 12 digits of the counter are the gigabytes (3 digits) and nine decimals; six
  // of the decimals are shown.
  char digits[12];
  formatCounter(totalByteCount, digits, sizeof digits);
  std::array<char, 10> figure;
  figure[0] = digits[0] == '0' ? ' ' : digits[0];
  figure[1] = digits[0] == '0' && digits[1] == '0' ? ' ' : digits[1];
  figure[2] = digits[2];
  figure[3] = '.';
  std::memcpy(figure.data() + 4, digits + 3, 6);
  return figure;
}

std::string inputFileName(int number) {
  std::string name = "O:\\TREMALK4\\dorn00.BIN";
  name[16] = static_cast<char>('0' + number / 10);
  name[17] = static_cast<char>('0' + number % 10);
  return name;
}

// The helpers search while this thread reads and the output's thread writes.
SalvageRun::SalvageRun(std::size_t scanPartBytes)
    : status_(CommonArea),
      search_(scanPartBytes, std::clamp(availableCores(), 3u, 6u) - 2),
      output_(kRecordLength),
      input_(1),
      closeOpenFiles_([this] { CloseOpenFiles(); }) {
  std::memset(SalvageBuffer, ' ', kBufferSize);
}

int SalvageRun::RunSalvage() {
  std::memcpy(status_.ProgramTag, "BREVASTO", 8);
  SetOutputName();
  OpenOutputFile();
  ProcessInputFiles();
  CloseOutputFile();
  return status_.ReturnCode;
}

void SalvageRun::SetOutputName() { moveName(OutputFileName, kOutputName); }

void SalvageRun::OpenOutputFile() {
  filestatus::BuildFileText(status_, kFileTag, view(OutputFileName));
  // The records found are written from the window while the reading goes on.
  output_.writeBehind();
  status_.setStatus(output_.openOutput(view(OutputFileName)));
  filestatus::ReportOpenStatus(status_);
}

void SalvageRun::CloseOutputFile() {
  filestatus::BuildFileText(status_, kFileTag, view(OutputFileName));
  const bool wasOpen = output_.isOpen();
  status_.setStatus(output_.close());
  // The close writes out the last records still buffered; when that fails they are lost
  // just as by a failed write, so it is reported as one.
  if (wasOpen && status_.LastFileStatus[0] != '0') {
    ReportWriteFailure();
    return;
  }
  filestatus::ReportCloseStatus(status_);
}

void SalvageRun::ProcessInputFiles() {
  StartTime = recfile::timeOfDay();
  recfile::display("0301", view(StartTime));
  for (int number = 1; number <= kInputFileCount; ++number) {
    moveName(InputFileName, inputFileName(number));
    ReadInputFile();
  }
}

void SalvageRun::ReadInputFile() {
  recfile::display("0101", view(InputFileName));
  FileByteCount = 0;
  input_.openInput(view(InputFileName));  // a failed open shows in the first read
  // An input that is the output file itself (a link to it, or the same file by another
  // name) would be read while it grows, until the disk is full: it is an unreadable input,
  // its first read fails.
  if (input_.isSameFileAs(output_)) input_.close();
  ReadByteLoop();
  input_.close();
  ScanBuffer();
}

// The input files are files of 1-byte records. They are read many records at a time,
// straight into the window, in blocks that stay in the processor's cache while the
// records they complete are decided. A block of records is the same as that many single
// reads with status "00": the status report after the block leaves what the report
// after each of its bytes would, and the progress that the bytes of the block reach is
// shown for each multiple of 100,000 in turn, with the counters as they stood at that
// byte. After each block the records of the parts already searched are shown, and handed
// to the output once there are enough of them (the scans hand over the rest).
void SalvageRun::ReadByteLoop() {
  while (true) {
    status_.NoMoreRecordsFlag[0] = 'N';
    std::size_t count = 0;
    const std::size_t wanted = std::min<std::size_t>(kReadBlock, kBufferSize - BufferPosition);
    const recfile::FileStatus read =
        input_.readRecords(reinterpret_cast<char*>(SalvageBuffer + BufferPosition), wanted, count);
    status_.setStatus(read);
    if (status_.LastFileStatus[0] == '1') return;
    filestatus::FileStatusReport(status_);
    if (status_.noMoreRecords() || status_.statusDetail() == "018") return;
    if (status_.LastFileStatus[0] != '0') return;
    storeBytes(count);
    decideRecords(false);
    search_.collectSearched([this](std::size_t start) { takeRecord(start); });
    if (handOver_.size() >= kHandOverRecords) writeHandedOver();
    if (BufferPosition == kBufferSize) CarryOverBuffer();
  }
}

void SalvageRun::storeBytes(std::uint64_t count) {
  const std::uint64_t end = BufferPosition + count;
  for (std::uint64_t at = (BufferPosition / kProgressStep + 1) * kProgressStep; at <= end; at += kProgressStep) {
    advance(at - BufferPosition);
    ShowProgress();
  }
  advance(end - BufferPosition);
}

void SalvageRun::advance(std::uint64_t bytes) {
  BufferPosition += bytes;
  FileByteCount += bytes;
  TotalByteCount += bytes;
}

void SalvageRun::showCounter(std::string_view position, std::uint64_t value) {
  char field[12];
  formatCounter(value, field, sizeof field);
  recfile::display(position, {field, sizeof field}, recfile::DisplayKind::Progress);
}

void SalvageRun::ShowProgress() {
  const std::array<char, 10> figure = ProgressFigure(TotalByteCount);
  showCounter("0201", BufferPosition);
  showCounter("0221", FileByteCount);
  showCounter("0241", TotalByteCount);
  recfile::display("0261", view(figure), recfile::DisplayKind::Progress);
}

// The window is full: the records it holds are written, and the last 1,000 bytes move
// to the front, where the bytes read next join them. Every record start before the
// bytes kept has been decided, because the whole window has been read. The front is the
// other storage area, whose records (handed over by the last carry-over) are written
// first; the records of this one are written from it while the next window fills. The
// positions after the bytes kept are not blanked: nothing reads past the bytes stored,
// and blanking 5 MB at every carry-over would cost as much as reading them.
void SalvageRun::CarryOverBuffer() {
  ScanBuffer();
  if (const recfile::FileStatus st = output_.waitForRecords(recordsInTheOtherArea_); !st.successful()) {
    status_.setStatus(st);
    ReportWriteFailure();
  }
  recordsInTheOtherArea_ = recordsHandedOver_;
  const std::size_t dropped = kBufferSize - kCarryOverBytes;
  unsigned char* const front = SalvageBuffer == windows_[0].bytes.data() + kLinePad
                                   ? windows_[1].bytes.data() + kLinePad
                                   : windows_[0].bytes.data() + kLinePad;
  std::memcpy(front, SalvageBuffer + dropped, kCarryOverBytes);
  SalvageBuffer = front;
  BufferPosition = kCarryOverBytes;
  nextRecordStart_ -= dropped;
}

// Hands to the search, in parts, the record starts whose 828 bytes are now all stored
// and that no earlier search has been given: whole parts only while the window fills
// (`all` false), everything up to the bytes stored before a scan.
// A scan looks at keys up to position 4,999,176 of the window, so a record that ends on
// the window's last byte is not decided by the carry-over's scan: it moves to the front
// with the bytes kept and the scan after them writes it.
void SalvageRun::decideRecords(bool all) {
  const std::size_t stored = std::min<std::size_t>(BufferPosition, kBufferSize - 1);
  if (stored < kRecordLength) return;
  const std::size_t end = stored - kRecordLength + 1;  // the first start whose record is not all stored
  const std::size_t part = search_.partBytes();
  while (nextRecordStart_ < end && (all || end - nextRecordStart_ >= part)) {
    const std::size_t to = std::min(nextRecordStart_ + part, end);
    search_.submit(SalvageBuffer, nextRecordStart_, to);
    nextRecordStart_ = to;
  }
}

// Shows and writes, in stream order, the records found since the last scan.
void SalvageRun::ScanBuffer() {
  decideRecords(true);
  search_.collect([this](std::size_t start) { takeRecord(start); });
  writeHandedOver();
}

// A record found: shown and written with the others found with it (writeHandedOver).
void SalvageRun::takeRecord(std::size_t start) {
  handOver_.push_back(reinterpret_cast<const char*>(SalvageBuffer + start));
}

// Shows each record found since the last call, its first 480 bytes at "0701", then writes
// their 828 bytes from the window, as that many writes. Shown as progress is: off a
// terminal at most once a second and its last state at the end, so that the log of a run
// over dumps full of records stays small. When the output file did not open, its open was
// reported and the writes fail quietly. A write that fails on an open file (a full disk,
// say) loses records: the first such failure is reported, so the return code tells the
// salvage is incomplete; the run goes on. The writes go on behind this thread, so a
// failure may show only at a later write, wait or the close.
void SalvageRun::writeHandedOver() {
  if (handOver_.empty()) return;
  recfile::displayEach("0701", handOver_, kRecordShown, recfile::DisplayKind::Progress);
  const bool open = output_.isOpen();
  status_.setStatus(output_.writeRecords(handOver_.data(), handOver_.size()));
  if (open) {
    recordsHandedOver_ += handOver_.size();
    if (status_.LastFileStatus[0] != '0') ReportWriteFailure();
  }
  handOver_.clear();
}

void SalvageRun::ReportWriteFailure() {
  if (writeFailureReported_) return;
  writeFailureReported_ = true;
  filestatus::ReportWriteStatus(status_);
}

void SalvageRun::CloseOpenFiles() {
  if (input_.isOpen()) input_.close();
  if (output_.isOpen()) output_.close();
}

}  // namespace brevasto
