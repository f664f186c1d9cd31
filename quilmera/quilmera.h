#pragma once
// The twelve entries of the grid module quilmera.so, with C linkage. Every parameter is
// the address of the caller's storage; every entry returns ReturnCode: the result of
// the last outside module (vardelum, TESSEVAN, rimboque, rimbolit) that the module has
// called since it was loaded, 0 before any.
#include <cstdint>

#include "quilmera/Records.h"

#define QUILMERA_ENTRY extern "C" __attribute__((visibility("default")))

// The command entry: copies the host block when one is given (it may be null) and
// performs the command word in gridRecord->CommandWord.
QUILMERA_ENTRY std::int32_t quilmera(const quilmod::HostBlock* hostBlock, quilmod::GridRecord* gridRecord);
// Creates a grid in the host window named by the record; writes the control's
// reference into ControlRef (0 when no grid could be made).
QUILMERA_ENTRY std::int32_t Cquilmera(quilmod::GridCreateRecord* createRecord);
// Reads (ParentWindow 0) or sets the rectangle of the control ControlRef, through the
// GridRecord whose block handle is GridRecordAddress.
QUILMERA_ENTRY std::int32_t Rquilmera(quilmod::GridCreateRecord* createRecord);

// The callbacks the grid control calls with the address of its event object's handle.
QUILMERA_ENTRY std::int32_t quilmeraOnLfClick(const std::int32_t* eventObject);
QUILMERA_ENTRY std::int32_t quilmeraOnRtClick(const std::int32_t* eventObject);
QUILMERA_ENTRY std::int32_t quilmeraOnLfDblClick(const std::int32_t* eventObject);
QUILMERA_ENTRY std::int32_t quilmeraOnKeyPress(const std::int32_t* eventObject);
QUILMERA_ENTRY std::int32_t quilmeraOnMouseMove(const std::int32_t* eventObject);
QUILMERA_ENTRY std::int32_t quilmeraOnKeyDown(const std::int32_t* eventObject);
QUILMERA_ENTRY std::int32_t quilmeraOnRowSel(const std::int32_t* eventObject);
QUILMERA_ENTRY std::int32_t quilmeraOnRowUnSel(const std::int32_t* eventObject);
QUILMERA_ENTRY std::int32_t quilmeraOnDestroyed(const std::int32_t* eventObject);
