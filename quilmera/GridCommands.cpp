// The actions of the command words, on the grid created last.
//
// The row commands read four values that the host does not pass; each call takes them
// from the grid and the GridRecord as they are at the call:
//   CurrentRow   the grid's current row (the row of the current cell), 0 when none;
//   RowCount     the grid's number of rows;
//   CopyLastRow  the grid's last row (RowCount - 1);
//   CellText     the 15 characters at GridRecord offsets 68-82.
#include "quilmera/GridCommands.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/modules/Modules.h"
#include "quilmera/ContractLoading.h"
#include "quilmera/ModuleStorage.h"
#include "quilmera/ObjectGridRows.h"

namespace quilmod {
namespace {

constexpr std::int32_t kGreen = 0x00AA00;
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::size_t kCellTextOffset = 68;
constexpr std::size_t kCellTextLength = 15;
constexpr std::size_t kBlankedOffset = 48;  // the command word and the 20 characters after it
constexpr std::size_t kBlankedLength = 40;

// The values of one call of the command entry.
struct RowValues {
  std::int32_t CurrentRow;
  std::int32_t RowCount;
  std::int32_t CopyLastRow;
};

RowValues ValuesAtTheCall() {
  const objrt::RowSet& rows = Storage().GridRowSet;
  const std::int32_t count = rows.rowCount();
  return {std::max(rows.currentRow(), 0), count, count - 1};
}

char* Bytes(GridRecord& record) { return reinterpret_cast<char*>(&record); }

void BlankCommandWord(GridRecord& record) { std::memset(Bytes(record) + kBlankedOffset, ' ', kBlankedLength); }

// The contract storage, with ContractFileExit registered as the module's exit routine:
// it runs when the module is released or its process ends.
ContractStorage& Contracts() {
  static ContractStorage contracts{std::span<char>(reinterpret_cast<char*>(&Storage().Common), sizeof(CommonArea))};
  static recfile::ExitRoutine exitRoutine{[] { ContractFileExit(contracts); }};
  return contracts;
}

ObjectGridRows GridRowsOfTheLastGrid() {
  const ModuleStorage& s = Storage();
  return ObjectGridRows(s.GridRowSet, s.GridColumnSet);
}

// BuildRow: a fresh RowArray from the record area, kept in module storage.
void BuildRowArray() {
  ObjectGridRows grid = GridRowsOfTheLastGrid();
  const RowArray row =
      BuildRow(Contracts().ContractRecord, [&grid](std::string_view name) { return grid.columnWithName(name); });
  Storage().RowArray = grid.toSafeArray(row);
}

void SelectRow(std::int32_t row) { Storage().GridRowSet.selectrange(row, row, 1); }

}  // namespace

void CopyTable(GridRecord&) {
  ModuleStorage& s = Storage();
  const RowValues v = ValuesAtTheCall();
  s.GridRowSet.setselecttype(2);
  s.GridRowSet.selectrange(0, v.CopyLastRow, 1);
  s.GridDomain.copy();
  s.GridRowSet.setselecttype(1);
  SelectRow(v.CurrentRow);
}

void ResetDomain(GridRecord&) { Storage().GridDomain.reset(); }

void GetSelection(GridRecord&) {
  ModuleStorage& s = Storage();
  s.OleSup->setdispatchtype(0);
  s.TargetCell = s.GridCellSet.getitem(1, 1);
  // A grid without cell (1, 1) keeps its own window, the one the cell would have: the
  // grid's events go on finding their GridRecord.
  const objrt::Window parent = s.TargetCell.getparent();
  s.GridWindow = parent.isNull() ? s.GridControl.getoledocument().getactiveview() : parent;
  s.GridTooltip = s.TooltipCls->new_(s.GridWindow);
}

void RefreshGrid(GridRecord&) { Storage().GridDomain.refresh(); }

void AppendRow(GridRecord&) {
  BuildRowArray();
  Storage().GridRowSet.append(Storage().RowArray);
}

void ClearTable(GridRecord&) { Storage().GridRowSet.reset(); }

void FillTable(GridRecord& record) {
  ModuleStorage& s = Storage();
  ContractStorage& contracts = Contracts();
  contracts.Status.ReturnCode = s.ReturnCode;
  ObjectGridRows grid = GridRowsOfTheLastGrid();
  FillTable(contracts, record, grid);
  s.ReturnCode = contracts.Status.ReturnCode;
}

void SelectFirstRow(GridRecord&) { Storage().GridRowSet.selectrange(0, 0, 1); }

void ColourCells(GridRecord& record) {
  ModuleStorage& s = Storage();
  for (std::int32_t r = 1; r <= 2; ++r) {
    for (std::int32_t c = 1; c <= 3; ++c) {
      s.TargetCell = s.GridCellSet.getitem(r, c);
      s.TargetCell.setbackcolor(kGreen);
      s.TargetCell.setforecolor(kWhite);
    }
  }
  BlankCommandWord(record);
}

void SetCellText(GridRecord& record) {
  ModuleStorage& s = Storage();
  const objrt::CharArray text = s.CharArry->frombuffer(kCellTextLength, Bytes(record) + kCellTextOffset);
  s.TargetCell.setvalue(text);
  BlankCommandWord(record);
}

void UnselectRow(GridRecord&) {
  const std::int32_t row = ValuesAtTheCall().CurrentRow;
  Storage().GridRowSet.selectrange(row, row, 0);
}

void SelectRow(GridRecord&) { SelectRow(ValuesAtTheCall().CurrentRow); }

void UpdateRow(GridRecord&) {
  ModuleStorage& s = Storage();
  objrt::Row row = s.GridRowSet.getitem(ValuesAtTheCall().CurrentRow);
  BuildRowArray();
  row.setvalue(s.RowArray);
}

void InsertRow(GridRecord&) {
  ModuleStorage& s = Storage();
  RowValues v = ValuesAtTheCall();
  BuildRowArray();
  if (v.CurrentRow > 100000) v.CurrentRow = 0;
  s.GridRowSet.add(v.CurrentRow, s.RowArray);
  v.RowCount += 1;
  SelectRow(v.CurrentRow);
}

void InsertRowAfter(GridRecord&) {
  ModuleStorage& s = Storage();
  RowValues v = ValuesAtTheCall();
  BuildRowArray();
  v.CurrentRow += 1;
  // The row where the new row went: on an empty grid that is row 0, not CurrentRow.
  const std::int32_t inserted =
      v.CurrentRow == v.RowCount ? s.GridRowSet.append(s.RowArray) : s.GridRowSet.add(v.CurrentRow, s.RowArray);
  v.RowCount += 1;
  SelectRow(inserted);
}

}  // namespace quilmod
