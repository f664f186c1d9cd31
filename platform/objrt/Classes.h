#pragma once
// The class objects of the GUI class library, found by name. Each class is one object
// for the life of the process; its messages are member functions named after them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/objrt/Objects.h"

namespace objrt {

// Initialises the run-time for a caller: `mode` 2 is the mode of a GUI module. Answers
// 0 when a Qt application object exists (windows and controls can be made), 1 when it
// does not (messages that need windows answer null).
int initialize(std::int32_t mode);

class ClassObject {
 public:
  explicit ClassObject(std::string name) : name_(std::move(name)) {}
  virtual ~ClassObject() = default;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// The class object named `name` (exact name), or null when there is none.
ClassObject* findClass(std::string_view name);

template <typename T>
T* findClass(std::string_view name) {
  return dynamic_cast<T*>(findClass(name));
}

// "olectlst": control sites.
class ControlSiteClass : public ClassObject {
 public:
  ControlSiteClass() : ClassObject("olectlst") {}
  // A control of the class named in the text (trailing blanks and NULs ignored, case
  // ignored) made in `window`. Null, with a message on stderr, when the window is null
  // or no control class has that name.
  ControlSite new_(const Window& window, const CharArray& className);
  // A grid control made in `window` from a saved control state. Null, with a message,
  // when the window or the stream is null; a state that cannot be read gives a grid
  // without columns and a message on stderr.
  ControlSite fromstream(const Window& window, const Stream& stream);
};

// "window".
class WindowClass : public ClassObject {
 public:
  WindowClass() : ClassObject("window") {}
  // The window of a handle; null, with a message on stderr, when the handle names no
  // window.
  Window fromhandle(Handle handle);
};

// "dictinry".
class DictionaryClass : public ClassObject {
 public:
  DictionaryClass() : ClassObject("dictinry") {}
  Dictionary ofassociations(const AssociationClass& associations, std::int32_t size);
};

// "associtn".
class AssociationClassClass : public ClassObject {
 public:
  AssociationClassClass() : ClassObject("associtn") {}
  // The key class is an object reference when null.
  AssociationClass newclass(std::nullptr_t keyClass, const ValueClass& valueClass);
};

// "comp5": binary values of a size.
class Comp5Class : public ClassObject {
 public:
  Comp5Class() : ClassObject("comp5") {}
  ValueClass newclass(std::int32_t size);
};

// "chararry".
class CharArrayClass : public ClassObject {
 public:
  CharArrayClass() : ClassObject("chararry") {}
  CharArray withvalue(std::string_view text);
  // The first `length` characters at `text` (none when the length is negative).
  CharArray frombuffer(std::int32_t length, const char* text);
};

// "entrycll": entry callbacks and user events.
class EntryCallbackClass : public ClassObject {
 public:
  EntryCallbackClass() : ClassObject("entrycll") {}
  // A callback that calls the entry named in the 255-character field (as
  // ControlSite::seteventtoentry), found in the shared object that sends this message.
  // Null, with a message on stderr, when the entry cannot be found.
  __attribute__((noinline)) EntryCallback new_(std::string_view entryField);
  // Posts a UserEvent carrying `tag` and `code` to the window of `window`; nothing when
  // the handle names no window.
  void postp2event(std::int32_t tag, Handle window, std::uint16_t code);
};

// "p2emgr".
class ManagerClass : public ClassObject {
 public:
  ManagerClass() : ClassObject("p2emgr") {}
  Manager getcurrentmanager() { return Manager(); }
};

// "olestm".
class StreamClass : public ClassObject {
 public:
  StreamClass() : ClassObject("olestm") {}
  // The first `length` bytes of the host block `address`. Null, with a message on
  // stderr, when the handle names no block; a length beyond the block is cut to the
  // block's length (with a message), a negative one gives an empty stream.
  Stream frommemory(std::int32_t length, Handle address);
};

// "olesafea".
class SafeArrayClass : public ClassObject {
 public:
  SafeArrayClass() : ClassObject("olesafea") {}
  // Element type 12 (variant) and one dimension are what the class supports; any other
  // type or dimension count gives a null array.
  SafeArray new_(std::int16_t type, std::int32_t dimensions, const SafeArrayBound& bound);
};

// "olesup".
class OleSupportClass : public ClassObject {
 public:
  OleSupportClass() : ClassObject("olesup") {}
  // The dispatch type is recorded only: every grid call of this run-time is typed.
  void setdispatchtype(std::int32_t type) { dispatchType_ = type; }
  std::int32_t dispatchType() const { return dispatchType_; }

 private:
  std::int32_t dispatchType_ = 0;
};

// "tooltip".
class TooltipClass : public ClassObject {
 public:
  TooltipClass() : ClassObject("tooltip") {}
  Tooltip new_(const Window& window) { return Tooltip(window); }
};

// "color", "mouse", "olevar": found by name, with no message of their own.
class PlainClass : public ClassObject {
 public:
  using ClassObject::ClassObject;
};

}  // namespace objrt
