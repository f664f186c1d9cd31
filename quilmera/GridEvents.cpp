// Event binding, the nine callbacks' steps and the posted user events.
#include <cstring>
#include <string>

#include "platform/objrt/Events.h"
#include "quilmera/Module.h"
#include "quilmera/ModuleStorage.h"

namespace quilmod {
namespace {

struct Binding {
  std::int32_t event;
  const char* entry;
};

// Eight events are bound by entry name. Destroyed is bound separately, through an entry callback
// in BindGridEvents.
constexpr Binding kBindings[] = {
    {objrt::event::Click, "quilmeraOnLfClick"},       {objrt::event::DoubleClick, "quilmeraOnLfDblClick"},
    {objrt::event::RightClick, "quilmeraOnRtClick"},  {objrt::event::KeyPress, "quilmeraOnKeyPress"},
    {objrt::event::MouseMove, "quilmeraOnMouseMove"}, {objrt::event::KeyDown, "quilmeraOnKeyDown"},
    {objrt::event::RowSelect, "quilmeraOnRowSel"},    {objrt::event::RowUnselect, "quilmeraOnRowUnSel"},
};

// An entry-name field: the name in double quotes, a NUL, then spaces to `width`.
std::string entryField(const char* name, std::size_t width) {
  // For example, "quilmeraOnRtClick" becomes 19 quoted characters, then a NUL at index 19, then
  // spaces up to `width`.
  std::string field = std::string("\"") + name + "\"";
  field.push_back('\0');
  field.resize(width, ' ');
  return field;
}

}  // namespace

void BindGridEvents(const GridCreateRecord& create) {
  ModuleStorage& s = Storage();
  for (const Binding& b : kBindings) s.GridControl.seteventtoentry(b.event, entryField(b.entry, 256));
  objrt::EntryCallback destroyCallback = s.EntryCll->new_(entryField("quilmeraOnDestroyed", 255));
  s.GridControl.setevent(objrt::event::Destroyed, destroyCallback);
  destroyCallback.finalize();
  // Registration comes after binding and is keyed on the GridWindow that creation chose.
  RegisterGrid(create);
}

GridRecord* FindGridRecord() {
  ModuleStorage& s = Storage();
  // The lookup uses the current GridWindow, which GetSelection may change after creation.
  return GridRecordAt(s.GridRegistry.at(s.GridWindow.handle()));
}

void ReadChosenCode(std::int32_t row, GridRecord& record) {
  ModuleStorage& s = Storage();
  s.OleSup->setdispatchtype(0);
  // The chosen row's code comes from that row's cell in the column named "codi".
  const std::int32_t column = s.GridColumnSet.getcolwithname("codi");
  s.TargetCell = s.GridCellSet.getitem(row, column);
  SetField(record.ChosenCode, s.TargetCell.getvalue());
}

void PostGridEvent(std::uint16_t code) {
  ModuleStorage& s = Storage();
  // The event goes to the host window with the event tag of the grid created last.
  s.EntryCll->postp2event(s.EventTag, static_cast<objrt::Handle>(s.HostWindow), code);
}

}  // namespace quilmod
