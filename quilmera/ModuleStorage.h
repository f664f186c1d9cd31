#pragma once
// The module storage: one set of values for the life of the loaded module, shared by
// every entry and every grid. Apart from the registry's entries there is no per-grid
// state: the objects, event tag and window handle of the grid created last serve every
// command and every event ("last grid wins").
#include <cstdint>

#include "platform/objrt/Classes.h"
#include "platform/objrt/Objects.h"
#include "quilmera/Records.h"

namespace quilmod {

struct ModuleStorage {
  ModuleStorage();

  // Entries and dispatcher.
  std::int32_t ReturnCode = 0;  // the result of the last outside module called
  HostBlock HostBlockCopy;      // spaces until the command entry is given a host block
  bool ClassesLoaded = false;
  bool RunsAsMainProgram = false;  // the command entry is its process's main program
  CommonArea Common;               // spaces until a fill copies the host's fields
  MessageRecord Message;

  // The fifteen classes, looked up by name once.
  objrt::ControlSiteClass* OleCtlSt = nullptr;
  objrt::WindowClass* WindowCls = nullptr;
  objrt::DictionaryClass* Dictinry = nullptr;
  objrt::AssociationClassClass* Associtn = nullptr;
  objrt::Comp5Class* Comp5 = nullptr;
  objrt::CharArrayClass* CharArry = nullptr;
  objrt::EntryCallbackClass* EntryCll = nullptr;
  objrt::ClassObject* Color = nullptr;
  objrt::ClassObject* Mouse = nullptr;
  objrt::ManagerClass* P2eMgr = nullptr;
  objrt::StreamClass* OleStm = nullptr;
  objrt::SafeArrayClass* OleSafeA = nullptr;
  objrt::ClassObject* OleVar = nullptr;
  objrt::OleSupportClass* OleSup = nullptr;
  objrt::TooltipClass* TooltipCls = nullptr;

  // The grid created last.
  std::int32_t EventTag = 0;
  std::int32_t HostWindow = 0;
  objrt::Window GridWindow;
  objrt::ControlSite GridControl;
  std::uint8_t MdiChildFlag = 0;
  objrt::Domain GridDomain;
  objrt::Cell GridCurrentCell;
  objrt::RowSet GridRowSet;
  objrt::ColumnSet GridColumnSet;
  objrt::CellSet GridCellSet;
  std::uint8_t RegistryCreated = 1;
  objrt::Dictionary GridRegistry;  // grid window -> GridRecord (a block handle)

  // Grid commands.
  objrt::Cell TargetCell;
  objrt::Tooltip GridTooltip;
  objrt::SafeArray RowArray;
};

// The module's one storage.
ModuleStorage& Storage();

}  // namespace quilmod
