// The grid commands answer as no-ops until they are built.
#include "GridCommands.h"

namespace quilmod {

void CopyTable(GridRecord&) {}
void ResetDomain(GridRecord&) {}
void GetSelection(GridRecord&) {}
void RefreshGrid(GridRecord&) {}
void AppendRow(GridRecord&) {}
void ClearTable(GridRecord&) {}
void FillTable(GridRecord&) {}
void SelectFirstRow(GridRecord&) {}
void ColourCells(GridRecord&) {}
void SetCellText(GridRecord&) {}
void UnselectRow(GridRecord&) {}
void SelectRow(GridRecord&) {}
void UpdateRow(GridRecord&) {}
void InsertRow(GridRecord&) {}
void InsertRowAfter(GridRecord&) {}

}  // namespace quilmod
