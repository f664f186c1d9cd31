/*
 * Binds an entry named in a callback field to a symbol of the shared object that asked for the
 * binding, calls bound entries with a handle to their event data, and posts user events to
 * windows. BindEntry finds the caller's object through dladdr, takes its own dlopen reference,
 * which the EntryBinding holds until destroyed, and accepts only symbols defined in that object.
 * CallEntry registers the event data under a handle for the length of the call; the entry reads it
 * back through EventObject::fromHandle.
 */
#include "platform/objrt/Events.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QWidget>

#include "platform/objrt/Classes.h"
#include "platform/objrt/Handles.h"
#include "platform/objrt/HostApi.h"
#include "platform/objrt/Objects.h"

namespace objrt {
namespace {

// Leading blanks are skipped; a quoted name runs to the next quote (no closing quote gives an
// empty name), any other to the first blank or NUL: "  ONCLICK  " gives "ONCLICK".
std::string entryName(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i < field.size() && field[i] == '"') {
    const std::size_t end = field.find('"', i + 1);
    if (end == std::string_view::npos) return {};
    return std::string(field.substr(i + 1, end - i - 1));
  }
  std::size_t end = i;
  while (end < field.size() && field[end] != ' ' && field[end] != '\0') ++end;
  return std::string(field.substr(i, end - i));
}

bool validEntryName(const std::string& name) {
  if (name.empty()) return false;
  // The cast to unsigned char keeps isalnum defined for bytes above 127.
  for (const char c : name) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  }
  return true;
}

bool isMainProgram(const char* path) {
  char exe[4096], real[4096];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  // readlink does not end the text with a NUL, hence the room left for one and the explicit
  // terminator; false when either path cannot be resolved.
  if (n <= 0 || ::realpath(path, real) == nullptr) return false;
  exe[n] = '\0';
  return std::strcmp(exe, real) == 0;
}

}  // namespace

EntryBinding::~EntryBinding() {
  // Drops the reference that BindEntry took, so the object can be unloaded once nothing else holds
  // it.
  if (module != nullptr) ::dlclose(module);
}

std::shared_ptr<EntryBinding> BindEntry(std::string_view entryField, const void* caller) {
  const std::string name = entryName(entryField);
  if (!validEntryName(name)) {
    std::fprintf(stderr, "objrt: entry name \"%s\" is not a valid name; nothing bound\n", name.c_str());
    return nullptr;
  }
  Dl_info info{};
  // `caller` is a code address inside the object that sent the message; dladdr names the object
  // containing it.
  if (::dladdr(caller, &info) == 0 || info.dli_fname == nullptr) {
    std::fprintf(stderr, "objrt: entry \"%s\": the binding module is not a shared object; nothing bound\n",
                 name.c_str());
    return nullptr;
  }
  // A new reference to the module that is loaded already: it stays loaded while bound.
  // The main program is reached through the null name (its exported symbols only).
  void* module =
      isMainProgram(info.dli_fname) ? ::dlopen(nullptr, RTLD_NOW) : ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (module == nullptr) {
    std::fprintf(stderr, "objrt: entry \"%s\": %s is not loaded; nothing bound\n", name.c_str(), info.dli_fname);
    return nullptr;
  }
  // dlsym also finds the symbols of every library the module loads; only the module's
  // own are entries.
  void* symbol = ::dlsym(module, name.c_str());
  Dl_info defined{};
  // Load bases are compared: a symbol found through one of the object's own libraries has a
  // different base and is refused.
  if (symbol != nullptr && (::dladdr(symbol, &defined) == 0 || defined.dli_fbase != info.dli_fbase)) symbol = nullptr;
  if (symbol == nullptr) {
    std::fprintf(stderr, "objrt: entry \"%s\" not found in %s; nothing bound\n", name.c_str(), info.dli_fname);
    ::dlclose(module);
    return nullptr;
  }
  auto binding = std::make_shared<EntryBinding>();
  binding->name = name;
  binding->module = module;
  binding->entry = reinterpret_cast<EntryFunction>(symbol);
  return binding;
}

void CallEntry(const EntryBinding& binding, GridControl* control, std::vector<std::int32_t> parameters) {
  auto data = std::make_shared<EventData>();
  data->parameters = std::move(parameters);
  data->control = control;
  // The entry gets a pointer to the 32-bit handle value, not to the data; the handle is released
  // once the entry returns.
  const Handle h = registerShared(data, kEventObjectKind);
  const auto reference = static_cast<std::int32_t>(h);
  binding.entry(&reference);
  releaseHandle(h);
}

EventObject EventObject::fromHandle(Handle handle) {
  EventObject e;
  e.data_ = std::static_pointer_cast<EventData>(sharedOf(handle, kEventObjectKind));
  return e;
}

std::int32_t EventObject::getparameterasinteger(std::int32_t n) const {
  // Parameters are counted from 1: n = 2 with three parameters gives parameters[1]; out of range,
  // or no data behind the handle, gives 0.
  if (!data_ || n < 1 || n > static_cast<std::int32_t>(data_->parameters.size())) return 0;
  return data_->parameters[n - 1];
}

ControlSite EventObject::getobject() const { return data_ ? ControlSite(data_->control) : ControlSite(); }

EntryCallback EntryCallbackClass::new_(std::string_view entryField) {
  // The return address is an address in the code that sent new_; the header keeps new_ out of line
  // so that it stays the sender's and not this file's.
  return EntryCallback(BindEntry(entryField, __builtin_return_address(0)));
}

void EntryCallbackClass::postp2event(std::int32_t tag, Handle window, std::uint16_t code) {
  // Qt's event queue takes ownership of the posted event.
  if (QWidget* w = widgetOf(window)) QCoreApplication::postEvent(w, new UserEvent(tag, code));
}

UserEvent::UserEvent(std::int32_t tag, std::uint16_t code) : QEvent(eventType()), tag_(tag), code_(code) {}

QEvent::Type UserEvent::eventType() {
  // Registered with Qt once, on the first call; every later call gives the same type.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

}  // namespace objrt

// Lets C callers recognise user events by their type.
extern "C" int objrt_user_event_type(void) { return objrt::UserEvent::eventType(); }
