/*
 * Reports the outcome of a file operation. From the two-character status it writes a
 * "status--/---" text, raises the no-more-records flag, derives a key and a three-digit detail,
 * and calls the module vardelum when StatusReportRule counts the operation and status as an error.
 * Each per-operation entry point puts its two-letter code into StatusOperation and runs the
 * report, which blanks StatusOperation and ExtraText afterwards, so every call needs a fresh code
 * and extra text. The fields are fixed-width character arrays without terminators.
 * NoMoreRecordsFlag is only ever set to 'Y' here, so it stays set until the caller resets it.
 */
#include "filestatus/FileStatusReport.h"

#include <algorithm>
#include <cstring>

#include "platform/modules/Modules.h"

namespace filestatus {
namespace {

template <std::size_t N>
void fill(char (&field)[N], char c) {
  std::memset(field, c, N);
}

template <std::size_t N>
void setText(char (&field)[N], std::string_view text) {
  fill(field, ' ');
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Steps 1 to 3: "status--/---" with the status key at 8 and the detail at 10-12.
void buildStatusText(FileStatusFields& f) {
  // Only the 12 characters are copied, without the literal's terminator.
  std::memcpy(f.StatusText, "status--/---", 12);
  const char k1 = f.LastFileStatus[0];
  const char k2 = f.LastFileStatus[1];
  f.StatusText[7] = k1;
  std::memset(f.StatusText + 9, ' ', 3);
  // With key '9' the second byte is a binary number shown as three decimal digits, so byte 146
  // gives "146". Any other key puts its second character alone at index 9, so status "35" gives
  // "status-3/5..".
  if (k1 != '9') {
    f.StatusText[9] = k2;
  } else {
    const unsigned value = static_cast<unsigned char>(k2);
    f.StatusText[9] = static_cast<char>('0' + value / 100);
    f.StatusText[10] = static_cast<char>('0' + value / 10 % 10);
    f.StatusText[11] = static_cast<char>('0' + value % 10);
  }
  // Blanks become dots, so only a '9' key can leave three digits here.
  for (int i = 9; i < 12; ++i) {
    if (f.StatusText[i] == ' ') f.StatusText[i] = '.';
  }
}

bool detailIs(const FileStatusFields& f, std::string_view digits) {
  return std::string_view(f.StatusText + 9, 3) == digits;
}

void callVardelum(FileStatusFields& f) {
  // The eight fields are passed in this order; ReturnCode keeps the module's result, and the
  // module is released after each call.
  f.ReturnCode = recfile::callModule("vardelum", {f.CommonArea.data(), f.StatusOperation, f.ProgramTag, f.FileText,
                                                  f.ExtraText, f.StatusText, f.StatusKey, f.StatusDetail});
  recfile::releaseModule("vardelum");
}

void runWith(FileStatusFields& f, std::string_view code) {
  std::memcpy(f.StatusOperation, code.data(), 2);
  FileStatusReport(f);
}

}  // namespace

FileStatusFields::FileStatusFields(std::span<char> commonArea) : CommonArea(commonArea) {
  fill(LastFileStatus, ' ');
  fill(StatusOperation, ' ');
  fill(ProgramTag, ' ');
  fill(FileText, ' ');
  fill(ExtraText, ' ');
  fill(StatusText, ' ');
  fill(StatusKey, ' ');
  fill(StatusDetail, '0');
  fill(NoMoreRecordsFlag, 'N');
}

bool StatusReportRule(std::string_view operation, recfile::FileStatus status) {
  // A '0' key is never reported. Open, write, rewrite and delete report any other status, and
  // close reports nothing.
  if (status.key1 == '0') return false;
  if (operation == "OP" || operation == "WR" || operation == "RW" || operation == "DE") return true;
  if (operation == "RE") {
    // On read, end-of-file "10", "46" and the listed '9' conditions are expected outcomes, not
    // errors.
    if (status.is("10") || status.is("46")) return false;
    if (status.key1 == '9') {
      switch (status.condition()) {
        case 146:
        case 68:
        case 72:
        case 73:
        case 74:
          return false;
        default:
          return true;
      }
    }
    return true;
  }
  if (operation == "ST") return !status.is("23");
  return false;  // "CL", spaces or anything else
}

void FileStatusReport(FileStatusFields& f) {
  buildStatusText(f);
  const recfile::FileStatus status(f.LastFileStatus[0], f.LastFileStatus[1]);
  // For key '9' the test reads the decimal detail just built, not the raw byte.
  if (status.is("10") || status.is("46") || status.is("23") || (status.key1 == '9' && detailIs(f, "146")))
    f.NoMoreRecordsFlag[0] = 'Y';
  f.StatusKey[0] = status.key1;
  // For keys other than '9' indices 10 and 11 are dots, so StatusDetail ends as "000".
  const bool digits = isDigit(f.StatusText[9]) && isDigit(f.StatusText[10]) && isDigit(f.StatusText[11]);
  if (digits) {
    std::memcpy(f.StatusDetail, f.StatusText + 9, 3);
  } else {
    fill(f.StatusDetail, '0');
  }
  if (StatusReportRule(std::string_view(f.StatusOperation, 2), status)) callVardelum(f);
  fill(f.StatusOperation, ' ');
  fill(f.ExtraText, ' ');
}

void ReportOpenStatus(FileStatusFields& f) { runWith(f, "OP"); }
void ReportCloseStatus(FileStatusFields& f) { runWith(f, "CL"); }
void ReportStartStatus(FileStatusFields& f) { runWith(f, "ST"); }
void ReportReadStatus(FileStatusFields& f) { runWith(f, "RE"); }
void ReportWriteStatus(FileStatusFields& f) { runWith(f, "WR"); }
void ReportRewriteStatus(FileStatusFields& f) { runWith(f, "RW"); }
void ReportDeleteStatus(FileStatusFields& f) { runWith(f, "DE"); }

// The file name always starts at index 10, so a tag shorter than 10 characters leaves blanks
// before it, and a name longer than 140 characters is cut.
void BuildFileText(FileStatusFields& f, std::string_view tag, std::string_view fileName) {
  fill(f.FileText, ' ');
  const std::size_t tagLength = std::min<std::size_t>(10, tag.size());
  std::memcpy(f.FileText, tag.data(), tagLength);
  std::memcpy(f.FileText + 10, fileName.data(), std::min<std::size_t>(140, fileName.size()));
}

}  // namespace filestatus
