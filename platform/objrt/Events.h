#pragma once
// Events of the grid control and the entries they call.
//
// An entry is a C function `int32_t entry(const int32_t* eventObject)` of a shared
// object: it receives the address of the event object's 4-byte handle, valid during
// the call. Bound entries are found by name with dlsym in the shared object that bound
// them, and must be defined there (a symbol of a library it loads is no entry); that
// object stays loaded while a control holds the binding.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>

namespace objrt {

class GridControl;

// Event numbers raised by the grid control, with their parameters (from 1):
namespace event {
constexpr std::int32_t Click = 50;        // 1 shift state, 2 row, 3 column (negative outside the cells)
constexpr std::int32_t DoubleClick = 51;  // as Click
constexpr std::int32_t RightClick = 53;   // as Click
constexpr std::int32_t KeyPress = -603;   // 1 character code (host code page)
constexpr std::int32_t MouseMove = -606;  // 1 buttons (1 left, 2 right, 4 middle), 2 shift state, 3 x, 4 y
constexpr std::int32_t KeyDown = -602;    // 1 Windows key code, 2 shift state
constexpr std::int32_t RowSelect = 29;    // 1 row
constexpr std::int32_t RowUnselect = 32;  // 1 row
constexpr std::int32_t Destroyed = 66;    // none; the event object's "getobject" is the control going away
}  // namespace event

using EntryFunction = std::int32_t (*)(const std::int32_t* eventObject);

struct EntryBinding {
  std::string name;
  void* module = nullptr;  // dlopen reference to the shared object holding the entry
  EntryFunction entry = nullptr;
  EntryBinding() = default;
  EntryBinding(const EntryBinding&) = delete;
  EntryBinding& operator=(const EntryBinding&) = delete;
  ~EntryBinding();
};

// The entry named in a 255- or 256-character field ("name" in double quotes, or the
// text up to the first NUL or blank) in the shared object that holds `caller` (an
// address of its code). Null, with a message on stderr naming the entry and the
// object, when it cannot be found.
std::shared_ptr<EntryBinding> BindEntry(std::string_view entryField, const void* caller);

struct EventData {
  std::vector<std::int32_t> parameters;
  QPointer<GridControl> control;
};

// Calls the binding's entry with an event object holding `parameters` (a handle valid
// during the call only).
void CallEntry(const EntryBinding& binding, GridControl* control, std::vector<std::int32_t> parameters);

// The kind of event objects in the handle table.
inline constexpr int kEventObjectKind = 1;

}  // namespace objrt
