/*
 * Loads the contracts of one appliance into a grid. FillTable copies the host's common-area
 * fields, empties the grid, opens the file named from DataFolder, starts on alternate key 1 at the
 * appliance code and lets ReadContracts append a row per matching record, then closes; each result
 * goes through Status. ContractFileExit closes a file left open.
 */
#include "quilmera/ContractLoading.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quilmod {
namespace {

constexpr std::string_view kFileTag = "CNTEELEN: ";

}  // namespace

ContractStorage::ContractStorage(std::span<char> commonArea) : CommonArea(commonArea) {
  std::memset(ContractRecord, ' ', sizeof ContractRecord);
  std::memset(ContractFileName, ' ', sizeof ContractFileName);
}

void CopyCommonArea(ContractStorage& s, const GridRecord& gridRecord) {
  // GridRecord.HostCommonArea begins at CommonArea offset 0.
  for (const FieldSpan& f : kCommonAreaFields) {
    // Only the listed fields are copied; bytes between them keep what CommonArea already held.
    std::memcpy(s.CommonArea.data() + f.offset, gridRecord.HostCommonArea + f.offset, f.length);
  }
}

void BuildContractFileName(ContractStorage& s) {
  const std::string_view folder(s.CommonArea.data() + offsetof(CommonArea, DataFolder), sizeof(CommonArea::DataFolder));
  // With no space, find gives npos and the whole folder is used; a DataFolder of "/d/" followed by
  // spaces gives "/d/CNTEELEN.DAT".
  const std::string_view used = folder.substr(0, std::min(folder.find(' '), folder.size()));
  std::memset(s.ContractFileName, ' ', sizeof s.ContractFileName);
  std::memcpy(s.ContractFileName, used.data(), used.size());
  std::memcpy(s.ContractFileName + used.size(), kContractFileBase.data(), kContractFileBase.size());
}

void GridRows::appendRecord(const char* record, RowArray& row) {
  BuildRow(
      record, [this](std::string_view name) { return columnWithName(name); }, row);
  appendRow(row);
}

void AppendRow(ContractStorage& s, GridRows& grid) { grid.appendRecord(s.ContractRecord, s.Row); }

void ReadContracts(ContractStorage& s, const GridRecord& gridRecord, GridRows& grid) {
  const std::string_view appliance = FieldText(gridRecord.ApplianceCode);
  for (;;) {
    s.Status.NoMoreRecordsFlag[0] = 'N';
    s.Status.setStatus(s.ContractFile.readNext(s.ContractRecord));
    // A status beginning with '1' ends the loop before any report; any other status not beginning
    // with '0' ends it after the report.
    if (s.Status.LastFileStatus[0] == '1') return;
    filestatus::FileStatusReport(s.Status);
    if (s.Status.noMoreRecords()) return;
    if (s.Status.LastFileStatus[0] != '0') return;
    // The first record of another appliance ends the fill, since the read follows alternate key 1,
    // which begins with the appliance code.
    if (std::string_view(s.ContractRecord + contract::ApplianceCode.offset, contract::ApplianceCode.length) !=
        appliance) {
      return;
    }
    AppendRow(s, grid);
  }
}

void FillTable(ContractStorage& s, const GridRecord& gridRecord, GridRows& grid) {
  CopyCommonArea(s, gridRecord);
  grid.resetRows();
  BuildContractFileName(s);
  filestatus::BuildFileText(s.Status, kFileTag, s.contractFileName());
  s.Status.setStatus(s.ContractFile.openInputOutput(s.contractFileName()));
  filestatus::ReportOpenStatus(s.Status);

  InitialiseContractRecord(s.ContractRecord);
  std::memcpy(s.ContractRecord + contract::ApplianceCode.offset, gridRecord.ApplianceCode,
              sizeof gridRecord.ApplianceCode);
  s.Status.setStatus(s.ContractFile.start(kAltKey1, s.ContractRecord, kAltKey1Length));
  ReadContracts(s, gridRecord, grid);

  // The file text is set again so that the close is reported for this file.
  filestatus::BuildFileText(s.Status, kFileTag, s.contractFileName());
  s.Status.setStatus(s.ContractFile.close());
  filestatus::ReportCloseStatus(s.Status);
}

std::int32_t ContractFileExit(ContractStorage& s) {
  // Closed without a status report.
  if (s.ContractFile.isOpen()) s.ContractFile.close();
  return s.ReturnCode();
}

}  // namespace quilmod
