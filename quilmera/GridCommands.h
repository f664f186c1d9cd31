#pragma once
// The actions of the command words, one function each, on the grid created last. The
// command entry calls them with the host's GridRecord of that call.
#include "quilmera/Records.h"

namespace quilmod {

void CopyTable(GridRecord& record);       // "COPYTABE"
void ResetDomain(GridRecord& record);     // "DT CREA"
void GetSelection(GridRecord& record);    // "GET SEL"
void RefreshGrid(GridRecord& record);     // "REFRESH"
void AppendRow(GridRecord& record);       // "TABE APPEND"
void ClearTable(GridRecord& record);      // "TABE CLEAR"
void FillTable(GridRecord& record);       // "TABE FILL"
void SelectFirstRow(GridRecord& record);  // "TABE EVID PRIM"
void ColourCells(GridRecord& record);     // "COLOR"
void SetCellText(GridRecord& record);     // "COLO CASE"
void UnselectRow(GridRecord& record);     // "UNSELECT"
void SelectRow(GridRecord& record);       // "EVID RIGA"
void UpdateRow(GridRecord& record);       // "AGGI RIGA"
void InsertRow(GridRecord& record);       // "INSERT"
void InsertRowAfter(GridRecord& record);  // "INSERT AFTER"

}  // namespace quilmod
