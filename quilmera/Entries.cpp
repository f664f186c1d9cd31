// The twelve entries.
#include <cstdio>
#include <cstring>

#include "quilmera/Module.h"
#include "quilmera/ModuleStorage.h"
#include "quilmera/quilmera.h"

using namespace quilmod;

namespace {

// The event object behind the entry's parameter; null when it names none.
objrt::EventObject eventOf(const std::int32_t* eventObject) {
  return eventObject == nullptr ? objrt::EventObject()
                                : objrt::EventObject::fromHandle(static_cast<objrt::Handle>(*eventObject));
}

// The one prologue of the event entries: the classes, an event object that names one and
// the GridRecord of the module's GridWindow. `act` runs only when all are there; the
// entry returns the module's return code either way.
template <class Act>
std::int32_t OnGridEvent(const std::int32_t* eventObject, Act act) {
  if (LoadClasses()) {
    const objrt::EventObject e = eventOf(eventObject);
    if (!e.isNull()) {
      if (GridRecord* record = FindGridRecord()) act(e, *record);
    }
  }
  return Storage().ReturnCode;
}

// Bound so that the control has an entry for each of its events; they do nothing.
void nothing(const objrt::EventObject&, GridRecord&) {}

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
  return OnGridEvent(eventObject, [](const objrt::EventObject& e, GridRecord& record) {
    const std::int32_t r = e.getparameterasinteger(2);
    const std::int32_t c = e.getparameterasinteger(3);
    if (r >= 0 && c >= 0) {
      ReadChosenCode(r, record);
      PostGridEvent(kRowChosen);
    }
  });
}

std::int32_t quilmeraOnLfDblClick(const std::int32_t* eventObject) {
  return OnGridEvent(eventObject, [](const objrt::EventObject& e, GridRecord& record) {
    const std::int32_t r = e.getparameterasinteger(2);
    if (r >= 0) {
      ReadChosenCode(r, record);
      PostGridEvent(kRowDoubleClicked);
    }
  });
}

std::int32_t quilmeraOnRowSel(const std::int32_t* eventObject) {
  return OnGridEvent(eventObject, [](const objrt::EventObject& e, GridRecord& record) {
    const std::int32_t r = e.getparameterasinteger(1);
    if (r >= 0) {
      ReadChosenCode(r, record);
      PostGridEvent(kRowChosen);
    }
  });
}

std::int32_t quilmeraOnKeyPress(const std::int32_t* eventObject) {
  return OnGridEvent(eventObject, [](const objrt::EventObject& e, GridRecord& record) {
    const auto k = static_cast<std::int16_t>(e.getparameterasinteger(1));
    if (k >= 1 && k <= 26) {
      PostGridEvent(static_cast<std::uint16_t>(kControlCharacterBase + k));
    } else if (k == 27) {
      PostGridEvent(kEscapeCharacter);
    } else if (k == '+' || k == '-') {
      writeCommandWord(record, static_cast<char>(k));
    }
  });
}

std::int32_t quilmeraOnKeyDown(const std::int32_t* eventObject) {
  return OnGridEvent(eventObject, [](const objrt::EventObject& e, GridRecord&) {
    const auto k = static_cast<std::int16_t>(e.getparameterasinteger(1));
    if (postedKey(k)) PostGridEvent(static_cast<std::uint16_t>(kKeyDownBase + k));
  });
}

std::int32_t quilmeraOnRtClick(const std::int32_t* eventObject) { return OnGridEvent(eventObject, nothing); }

std::int32_t quilmeraOnMouseMove(const std::int32_t* eventObject) { return OnGridEvent(eventObject, nothing); }

std::int32_t quilmeraOnRowUnSel(const std::int32_t* eventObject) { return OnGridEvent(eventObject, nothing); }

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
