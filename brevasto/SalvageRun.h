#pragma once
// The salvage run: ten input files read as one byte stream into a 5,000,000-byte
// window, every archive record found in the stream written to ARGTELEN.SEQ, progress on
// the text screen.
//
// Each record that starts at a position of the stream and passes the field tests is
// written exactly once, whole (all 828 bytes read from the stream), in stream order. A
// scan looks only at the record starts it has not decided yet and whose 828 bytes are
// all in the window; a record the stream ends inside of is not written.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brevasto/PartScan.h"
#include "filestatus/FileStatusReport.h"
#include "platform/modules/Modules.h"
#include "platform/recfile/SequentialFile.h"

namespace brevasto {

inline constexpr std::size_t kBufferSize = 5'000'000;
inline constexpr std::size_t kCarryOverBytes = 1'000;
inline constexpr std::size_t kProgressStep = 100'000;
// Bytes asked of the input file at a time: twice the run-time's own buffer, so that a request
// that first empties that buffer still reads the rest straight into the window.
inline constexpr std::size_t kReadBlock = 512 * 1024;
// Records found while the window fills are handed to the output's thread this many at a
// time at least, so that it wakes for a run of writes, not for every few records of a
// sparse dump.
inline constexpr std::size_t kHandOverRecords = 256;
inline constexpr std::size_t kNameLength = 265;
inline constexpr std::size_t kRecordShown = 480;
inline constexpr int kInputFileCount = 10;

// ProgressFigure: TotalByteCount in gigabytes (10^9 bytes), truncated to six decimals:
// the hundreds and tens (blank when leading zeros), the units digit, ".", six decimals.
// 1,073,741,824 bytes show as "  1.073741".
std::array<char, 10> ProgressFigure(std::uint64_t totalByteCount);

// A digit string of `width` characters, right-aligned and zero-filled (the last digits
// when the value is wider).
void formatCounter(std::uint64_t value, char* field, std::size_t width);

// The Windows name of input file `number` (1..10): "O:\TREMALK4\dorn01.BIN" ...
std::string inputFileName(int number);

class SalvageRun {
 public:
  // `scanPartBytes`: record starts per part of the window that the helper threads search
  // (settable so that tests reach the parts' edges with small dumps).
  explicit SalvageRun(std::size_t scanPartBytes = kScanPartBytes);
  SalvageRun(const SalvageRun&) = delete;
  SalvageRun& operator=(const SalvageRun&) = delete;

  // The whole run, from the output name to the close of the output file; gives
  // ReturnCode, with which the program ends.
  int RunSalvage();

  // The program's exit routine: closes the input file, then the output file, when
  // they are still open. Statuses are neither tested nor reported.
  void CloseOpenFiles();

 private:
  void SetOutputName();
  void OpenOutputFile();
  void ProcessInputFiles();
  void ReadInputFile();
  void ReadByteLoop();
  void ShowProgress();
  void CarryOverBuffer();
  void CloseOutputFile();
  void ScanBuffer();
  void decideRecords(bool all);
  void takeRecord(std::size_t start);
  void writeHandedOver();
  void ReportWriteFailure();
  void storeBytes(std::uint64_t count);
  void advance(std::uint64_t bytes);
  void showCounter(std::string_view position, std::uint64_t value);

  template <std::size_t N>
  static constexpr std::array<char, N> filled(char c) {
    std::array<char, N> a{};
    a.fill(c);
    return a;
  }

  std::array<char, kNameLength> OutputFileName = filled<kNameLength>(' ');
  std::array<char, kNameLength> InputFileName = filled<kNameLength>(' ');
  std::array<char, 394> CommonArea = filled<394>(' ');  // Quintrel's common area: always blank here
  filestatus::FileStatusFields status_;

  // The window, in one of two storage areas taken in turn at each carry-over: the records
  // of one are written straight from it while the other fills, and an area is filled
  // again only once the records found in it are written. Each is placed so that position
  // 1,001, where the bytes read after each carry-over go, starts a 64-byte line: the
  // reads then copy whole lines.
  static constexpr std::size_t kLinePad = (64 - kCarryOverBytes % 64) % 64;
  struct alignas(64) WindowStorage {
    std::array<unsigned char, kLinePad + kBufferSize> bytes;
  };
  std::array<WindowStorage, 2> windows_;
  unsigned char* SalvageBuffer = windows_[0].bytes.data() + kLinePad;
  std::uint64_t BufferPosition = 0;  // bytes stored in SalvageBuffer
  std::uint64_t FileByteCount = 0;
  std::uint64_t TotalByteCount = 0;
  std::size_t nextRecordStart_ = 0;  // first record start (0-based) not yet handed to the search
  // The search of the window in parts; the records found wait there for the next scan
  // to be shown and written.
  PartScan search_;
  bool writeFailureReported_ = false;  // a run reports one lost write, not one per record
  // The output is written straight from the window, behind this thread: the records found
  // and not yet handed to the output; how many have been handed over, and how many by the
  // last carry-over (those that lie in the storage area not in use).
  std::vector<const char*> handOver_;
  std::uint64_t recordsHandedOver_ = 0;
  std::uint64_t recordsInTheOtherArea_ = 0;
  std::array<char, 8> StartTime = filled<8>('0');

  recfile::SequentialFile output_;
  recfile::SequentialFile input_;
  recfile::ExitRoutine closeOpenFiles_;  // last member: runs before the files go
};

}  // namespace brevasto
