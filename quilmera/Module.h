#pragma once
// The steps shared by the entries: class loading, dispatch, creation, events.
#include <cstdint>
#include <string_view>

#include "quilmera/Records.h"

namespace quilmod {

// Initialises the object run-time and, the first time, looks up the fifteen classes.
// False when a class cannot be found (the entry then does nothing more).
bool LoadClasses();

// Performs the command word of `record`; a word not in the table does not come back.
void DispatchCommand(GridRecord& record);
// The action of the command word, or null for a word without action; `known` tells
// whether the word is in the table at all.
using CommandAction = void (*)(GridRecord&);
CommandAction FindCommand(std::string_view commandWord20, bool& known);
// The message text written for a command word that is not in the table.
std::string_view BuildUnknownCommandMessage(const GridRecord& record, MessageRecord& message);
[[noreturn]] void ReportUnknownCommand(GridRecord& record);
void CallHostModules(GridRecord& record);

void CreateGrid(GridCreateRecord& create);
void SizeGrid(GridCreateRecord& create);
void BindGridEvents(const GridCreateRecord& create);
void RegisterGrid(const GridCreateRecord& create);

// The GridRecord behind a block handle (a registered block of at least 5120 bytes);
// null for anything else.
GridRecord* GridRecordAt(std::int32_t blockHandle);
// The GridRecord registered under the module's GridWindow; null when there is none.
GridRecord* FindGridRecord();
void ReadChosenCode(std::int32_t row, GridRecord& record);

// The codes of the user events posted to the host window.
enum GridEventCode : std::uint16_t {
  kRowChosen = 50001,             // a row clicked or selected: its code is in ChosenCode
  kRowDoubleClicked = 50002,      // a row double-clicked: its code is in ChosenCode
  kKeyDownBase = 50000,           // + the Windows key code of Enter, Esc, Space, Insert, Delete, F1-F7, F9-F12
  kEscapeCharacter = 50027,       // Esc typed
  kControlCharacterBase = 51000,  // + 1 .. 26: Ctrl+A .. Ctrl+Z typed (Backspace 8, Tab 9, Enter 13)
};
void PostGridEvent(std::uint16_t code);

}  // namespace quilmod
