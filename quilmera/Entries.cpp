// The twelve entries.
#include <cstdio>
#include <cstring>

#include "Module.h"
#include "ModuleStorage.h"
#include "quilmera.h"

using namespace quilmod;

namespace {

// The event object behind the entry's parameter; null when it names none.
objrt::EventObject eventOf(const std::int32_t* eventObject) {
  return eventObject == nullptr ? objrt::EventObject()
                                : objrt::EventObject::fromHandle(static_cast<objrt::Handle>(*eventObject));
}

// The start of the callbacks that act: the classes, an event object that names one and
// the GridRecord of the module's GridWindow. Null when any is missing: nothing is done.
GridRecord* EventRecord(const std::int32_t* eventObject, objrt::EventObject& e) {
  if (!LoadClasses()) return nullptr;
  e = eventOf(eventObject);
  if (e.isNull()) return nullptr;
  return FindGridRecord();
}

void writeCommandWord(GridRecord& record, char c) {
  std::memset(record.CommandWord, ' ', sizeof record.CommandWord);
  record.CommandWord[0] = c;
}

// The key-down codes posted as 50000 + the code.
bool postedKey(int k) {
  return k == 13 || k == 27 || k == 32 || k == 45 || k == 46 || (k >= 112 && k <= 118) || (k >= 120 && k <= 123);
}

}  // namespace

std::int32_t quilmera(const HostBlock* hostBlock, GridRecord* gridRecord) {
  ModuleStorage& s = Storage();
  if (hostBlock != nullptr) s.HostBlockCopy = *hostBlock;
  if (gridRecord == nullptr) {
    LoadClasses();
    std::fprintf(stderr, "quilmera: called without a GridRecord; nothing done\n");
    return s.ReturnCode;
  }
  DispatchCommand(*gridRecord);
  return s.ReturnCode;
}

std::int32_t Cquilmera(GridCreateRecord* createRecord) {
  if (LoadClasses() && createRecord != nullptr) CreateGrid(*createRecord);
  return Storage().ReturnCode;
}

std::int32_t Rquilmera(GridCreateRecord* createRecord) {
  if (LoadClasses() && createRecord != nullptr) SizeGrid(*createRecord);
  return Storage().ReturnCode;
}

std::int32_t quilmeraOnLfClick(const std::int32_t* eventObject) {
  objrt::EventObject e;
  GridRecord* record = EventRecord(eventObject, e);
  if (record == nullptr) return Storage().ReturnCode;
  const std::int32_t r = e.getparameterasinteger(2);
  const std::int32_t c = e.getparameterasinteger(3);
  if (r >= 0 && c >= 0) {
    ReadChosenCode(r, *record);
    PostGridEvent(50001);
  }
  return Storage().ReturnCode;
}

std::int32_t quilmeraOnLfDblClick(const std::int32_t* eventObject) {
  objrt::EventObject e;
  GridRecord* record = EventRecord(eventObject, e);
  if (record == nullptr) return Storage().ReturnCode;
  const std::int32_t r = e.getparameterasinteger(2);
  if (r >= 0) {
    ReadChosenCode(r, *record);
    PostGridEvent(50002);
  }
  return Storage().ReturnCode;
}

std::int32_t quilmeraOnRowSel(const std::int32_t* eventObject) {
  objrt::EventObject e;
  GridRecord* record = EventRecord(eventObject, e);
  if (record == nullptr) return Storage().ReturnCode;
  const std::int32_t r = e.getparameterasinteger(1);
  if (r >= 0) {
    ReadChosenCode(r, *record);
    PostGridEvent(50001);
  }
  return Storage().ReturnCode;
}

std::int32_t quilmeraOnKeyPress(const std::int32_t* eventObject) {
  objrt::EventObject e;
  GridRecord* record = EventRecord(eventObject, e);
  if (record == nullptr) return Storage().ReturnCode;
  const auto k = static_cast<std::int16_t>(e.getparameterasinteger(1));
  std::uint16_t code = 0;
  if (k >= 1 && k <= 26) {
    code = static_cast<std::uint16_t>(51000 + k);
  } else if (k == 27) {
    code = 50027;
  } else if (k == 43) {
    writeCommandWord(*record, '+');
  } else if (k == 45) {
    writeCommandWord(*record, '-');
  }
  if (code != 0) PostGridEvent(code);
  return Storage().ReturnCode;
}

std::int32_t quilmeraOnKeyDown(const std::int32_t* eventObject) {
  objrt::EventObject e;
  if (EventRecord(eventObject, e) == nullptr) return Storage().ReturnCode;
  const auto k = static_cast<std::int16_t>(e.getparameterasinteger(1));
  if (postedKey(k)) PostGridEvent(static_cast<std::uint16_t>(50000 + k));
  return Storage().ReturnCode;
}

// Bound so that the control has an entry for each of its events; they do nothing.
std::int32_t quilmeraOnRtClick(const std::int32_t*) {
  if (LoadClasses()) FindGridRecord();
  return Storage().ReturnCode;
}

std::int32_t quilmeraOnMouseMove(const std::int32_t*) {
  if (LoadClasses()) FindGridRecord();
  return Storage().ReturnCode;
}

std::int32_t quilmeraOnRowUnSel(const std::int32_t*) {
  if (LoadClasses()) FindGridRecord();
  return Storage().ReturnCode;
}

std::int32_t quilmeraOnDestroyed(const std::int32_t* eventObject) {
  ModuleStorage& s = Storage();
  if (!LoadClasses()) return s.ReturnCode;
  const objrt::EventObject e = eventOf(eventObject);
  if (e.isNull()) return s.ReturnCode;
  const objrt::ControlSite destroyed = e.getobject();
  const objrt::Window view = destroyed.getoledocument().getactiveview();
  const bool kept = destroyed.control() == s.GridControl.control();
  // An older grid in the kept grid's window leaves the kept grid's entry alone.
  if (kept || view.handle() != s.GridWindow.handle()) {
    if (s.GridRegistry.atornil(view.handle())) s.GridRegistry.removekey(view.handle());
  }
  // The module's grid state goes only with the grid it keeps: the last grid stays working.
  if (kept) s.GridWindow = objrt::Window();
  return s.ReturnCode;
}
