#pragma once
// "TABE FILL": the contracts of one appliance from CNTEELEN.DAT into the grid.
//
// FillTable copies the host's common area out of GridRecord, empties the grid, opens
// DataFolder + "CNTEELEN.DAT" for input-output, starts on alternate key 1 at the
// appliance code followed by 17 zeros and appends one row per contract of that
// appliance; open and close go through the file-status report (vardelum on a failed
// open, its result in ReturnCode). ContractFileExit closes the file if the module is
// released or its process ends while it is open.
#include <cstdint>
#include <span>
#include <string_view>

#include "filestatus/FileStatusReport.h"
#include "platform/recfile/IndexedFile.h"
#include "quilmera/ContractRecord.h"
#include "quilmera/Records.h"
#include "quilmera/RowBuilder.h"

namespace quilmod {

inline constexpr std::size_t kContractFileNameLength = 265;

// What the row builder and the fill ask of the grid (the grid created last). With
// no grid every operation does nothing and columnWithName answers -1.
class GridRows {
 public:
  virtual ~GridRows() = default;
  virtual int columnWithName(std::string_view name) = 0;
  virtual void appendRow(const RowArray& row) = 0;
  virtual void resetRows() = 0;  // every row removed
  // The row of `record` appended: built in `row` and given to appendRow, unless the grid
  // takes the texts into a row of its own as they are built.
  virtual void appendRecord(const char* record, RowArray& row);
};

// The module storage of the contract loading, kept while the module is loaded.
struct ContractStorage {
  // `commonArea`: the module's 444-character common area, which the fill copies into
  // and which is vardelum's first parameter.
  explicit ContractStorage(std::span<char> commonArea);
  ContractStorage(const ContractStorage&) = delete;
  ContractStorage& operator=(const ContractStorage&) = delete;

  std::span<char> CommonArea;
  char ContractRecord[kContractRecordLength];      // the record area; spaces at load
  char ContractFileName[kContractFileNameLength];  // spaces at load
  // LastFileStatus, FileText, NoMoreRecordsFlag ..., and the return code of the
  // vardelum calls made here (the caller keeps it as the module's ReturnCode).
  filestatus::FileStatusFields Status{CommonArea};
  recfile::IndexedFile ContractFile = MakeContractFile();
  // The row array that AppendRow builds each row in, for a grid that takes rows as row
  // arrays: one for every row of a fill, the memory of its texts used again.
  RowArray Row;

  std::int32_t& ReturnCode() { return Status.ReturnCode; }
  std::string_view contractFileName() const { return {ContractFileName, sizeof ContractFileName}; }
};

// CommonArea offsets 0-442 := GridRecord offsets 3190-3632, field by field.
void CopyCommonArea(ContractStorage& s, const GridRecord& gridRecord);
// ContractFileName := DataFolder up to its first space, then "CNTEELEN.DAT", spaces after.
void BuildContractFileName(ContractStorage& s);
// The whole "TABE FILL".
void FillTable(ContractStorage& s, const GridRecord& gridRecord, GridRows& grid);
// The read loop: appends a row per contract while the appliance code matches.
void ReadContracts(ContractStorage& s, const GridRecord& gridRecord, GridRows& grid);
// "TABE APPEND": a row built from the record area at the end of the grid.
void AppendRow(ContractStorage& s, GridRows& grid);
// The exit routine: closes the contract file if it is open; returns ReturnCode.
std::int32_t ContractFileExit(ContractStorage& s);

}  // namespace quilmod
