#pragma once
// The file-status report shared by the record programs.
//
// After a file operation the caller copies the two-character status into
// LastFileStatus and runs one of the steps below. The report rebuilds StatusText,
// sets NoMoreRecordsFlag when no further record can be read, fills StatusKey and
// StatusDetail and, when the operation failed in a way that counts as an error,
// calls the module `vardelum` with eight parameters, keeps its result in ReturnCode
// and releases it.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/recfile/FileStatus.h"

namespace filestatus {

struct FileStatusFields {
  // The caller's common area (444 characters in the grid module, 394 in the
  // salvage batch): parameter 1 of vardelum.
  explicit FileStatusFields(std::span<char> commonArea);

  std::span<char> CommonArea;
  char LastFileStatus[2];
  char StatusOperation[2];
  char ProgramTag[8];
  char FileText[150];
  char ExtraText[150];
  char StatusText[12];
  char StatusKey[1];
  char StatusDetail[3];
  char NoMoreRecordsFlag[1];
  std::int32_t ReturnCode = 0;

  // LastFileStatus := status.
  void setStatus(recfile::FileStatus status) { status.copyTo(LastFileStatus); }
  bool noMoreRecords() const { return NoMoreRecordsFlag[0] == 'Y'; }
  std::string_view statusDetail() const { return {StatusDetail, 3}; }
};

// The report itself, with the operation code already in StatusOperation.
void FileStatusReport(FileStatusFields& f);

// Each sets StatusOperation and runs FileStatusReport.
void ReportOpenStatus(FileStatusFields& f);     // "OP"
void ReportCloseStatus(FileStatusFields& f);    // "CL"
void ReportStartStatus(FileStatusFields& f);    // "ST"
void ReportReadStatus(FileStatusFields& f);     // "RE"
void ReportWriteStatus(FileStatusFields& f);    // "WR"
void ReportRewriteStatus(FileStatusFields& f);  // "RW"
void ReportDeleteStatus(FileStatusFields& f);   // "DE"

// FileText := the 10-character `tag` ("ARGTELEN: ") and the first 140 characters of
// the file name field, blank-padded to 150.
void BuildFileText(FileStatusFields& f, std::string_view tag, std::string_view fileName);

// True when the report rule calls vardelum for this operation code and status.
bool StatusReportRule(std::string_view operation, recfile::FileStatus status);

}  // namespace filestatus
