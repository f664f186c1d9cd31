#pragma once
// What the host application uses of the object run-time: handles for its windows and
// memory blocks, control classes by name, and the user events posted to its windows.
#include <cstdint>

#include <QEvent>

extern "C" {

// The handle of a host window (a QWidget* of this process); the same widget always
// gets the same handle. 0 for a null pointer.
std::uint32_t objrt_register_window(void* widget);
// The handle of a block of host memory (a GridRecord, a saved control state): the
// run-time never reads or writes outside [address, address + length).
std::uint32_t objrt_register_block(void* address, std::uint32_t length);
// Forgets a handle: later messages through it do nothing.
void objrt_release_handle(std::uint32_t handle);
// Registers (or replaces) a control class: controls made from `name` (compared without
// regard to case, trailing blanks ignored) start with the columns and selection type of
// the saved control state `state` (JSON, see ControlState.h). Returns 0, or -1 when the
// state cannot be read (a message on stderr says why) and nothing was registered.
int objrt_register_control_class(const char* name, const char* state, std::uint32_t length);
// The Qt event type of the user events posted by "postp2event".
int objrt_user_event_type(void);
}

namespace objrt {

// A user event posted to a host window: the event tag of the grid and the 2-byte code.
class UserEvent : public QEvent {
 public:
  UserEvent(std::int32_t tag, std::uint16_t code);
  std::int32_t tag() const { return tag_; }
  std::uint16_t code() const { return code_; }
  static QEvent::Type eventType();

 private:
  std::int32_t tag_;
  std::uint16_t code_;
};

}  // namespace objrt
