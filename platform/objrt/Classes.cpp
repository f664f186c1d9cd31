/*
 * Builds the class objects once, on the first lookup, and finds them by exact name, and gives C
 * callers entry points that register widgets and memory blocks as handles, release handles and
 * register control classes from a saved state. A control class is registered only when its state
 * can be read; otherwise a message goes to stderr and the result is -1.
 */
#include "platform/objrt/Classes.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <QApplication>

#include "platform/objrt/ControlState.h"
#include "platform/objrt/HostApi.h"

namespace objrt {
namespace {

// Each name here appears once, so the first match in findClass is the only one.
std::vector<std::unique_ptr<ClassObject>> makeClasses() {
  std::vector<std::unique_ptr<ClassObject>> c;
  c.push_back(std::make_unique<ControlSiteClass>());
  c.push_back(std::make_unique<WindowClass>());
  c.push_back(std::make_unique<DictionaryClass>());
  c.push_back(std::make_unique<AssociationClassClass>());
  c.push_back(std::make_unique<Comp5Class>());
  c.push_back(std::make_unique<CharArrayClass>());
  c.push_back(std::make_unique<EntryCallbackClass>());
  c.push_back(std::make_unique<PlainClass>("color"));
  c.push_back(std::make_unique<PlainClass>("mouse"));
  c.push_back(std::make_unique<ManagerClass>());
  c.push_back(std::make_unique<StreamClass>());
  c.push_back(std::make_unique<SafeArrayClass>());
  c.push_back(std::make_unique<PlainClass>("olevar"));
  c.push_back(std::make_unique<OleSupportClass>());
  c.push_back(std::make_unique<TooltipClass>());
  return c;
}

}  // namespace

// The mode is not looked at; qobject_cast fails both when there is no application object and when
// it is only a QCoreApplication, so both answer 1.
int initialize(std::int32_t /*mode*/) { return qobject_cast<QApplication*>(QCoreApplication::instance()) ? 0 : 1; }

ClassObject* findClass(std::string_view name) {
  // A function-local static: made on the first call (C++ makes that initialisation thread-safe)
  // and kept until the process ends, so the pointers handed out stay valid.
  static const std::vector<std::unique_ptr<ClassObject>> classes = makeClasses();
  for (const auto& c : classes) {
    if (c->name() == name) return c.get();
  }
  return nullptr;
}

}  // namespace objrt

extern "C" {

std::uint32_t objrt_register_window(void* widget) {
  // Cast to QWidget first, so that the QObject pointer is the widget's own base.
  return objrt::handleOfObject(static_cast<QObject*>(static_cast<QWidget*>(widget)));
}

std::uint32_t objrt_register_block(void* address, std::uint32_t length) {
  return objrt::registerBlock(address, length);
}

void objrt_release_handle(std::uint32_t handle) { objrt::releaseHandle(handle); }

int objrt_register_control_class(const char* name, const char* state, std::uint32_t length) {
  // The state is read only when its pointer and length agree: a null state is accepted only with
  // length 0.
  if (name == nullptr || (state == nullptr && length > 0)) return -1;
  std::string error;
  auto parsed = objrt::ReadControlState(std::string_view(state == nullptr ? "" : state, length), error);
  if (!parsed) {
    std::fprintf(stderr, "objrt: control class \"%s\": state cannot be read (%s); not registered\n", name,
                 error.c_str());
    return -1;
  }
  // A class registered again under the same name replaces the earlier state.
  objrt::RegisterControlClass(name, std::move(*parsed));
  return 0;
}
}
