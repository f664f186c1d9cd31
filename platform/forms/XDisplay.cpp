#include "platform/forms/XDisplay.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include <QGuiApplication>
#include <QWindow>

namespace forms::xdisplay {
namespace {

xcb_connection_t* connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The atom of a name, asked of the server once (a program has one connection).
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  static std::map<std::string, xcb_atom_t> known;
  if (const auto it = known.find(name); it != known.end()) return it->second;
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t a = reply->atom;
  std::free(reply);
  known.emplace(name, a);
  return a;
}

// The window that a WINDOW property of window holds; nothing when it has none.
bool windowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_window_t& value) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
  if (reply == nullptr) return false;
  const bool found = reply->type == XCB_ATOM_WINDOW && reply->format == 32 && xcb_get_property_value_length(reply) >= 4;
  if (found) value = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
  std::free(reply);
  return found;
}

// True while a window manager that follows the EWMH runs: the root names its check window,
// and that window names itself (a manager that has gone leaves the root's name behind).
bool windowManagerRuns(xcb_connection_t* c, xcb_window_t root) {
  const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
  xcb_window_t wm = XCB_NONE;
  xcb_window_t self = XCB_NONE;
  return windowProperty(c, root, check, wm) && wm != XCB_NONE && windowProperty(c, wm, check, self) && self == wm;
}

// True when window, or a window that holds it, is a native window of this program.
bool ours(xcb_connection_t* c, xcb_window_t window, xcb_window_t root) {
  std::set<xcb_window_t> mine;
  for (QWindow* w : QGuiApplication::allWindows()) {
    if (w->handle() != nullptr) mine.insert(static_cast<xcb_window_t>(w->winId()));
  }
  for (int depth = 0; depth < 64 && window != XCB_NONE && window != root; ++depth) {
    if (mine.count(window) != 0) return true;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (tree == nullptr) return false;
    window = tree->parent;
    std::free(tree);
  }
  return false;
}

}  // namespace

void setTransientFor(QWindow* child, QWindow* parent) {
  xcb_connection_t* c = connection();
  if (c == nullptr || child == nullptr) return;
  const auto id = static_cast<xcb_window_t>(child->winId());
  if (parent != nullptr) {
    const auto parentId = static_cast<xcb_window_t>(parent->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parentId);
  } else {
    xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
  }
  xcb_flush(c);
}

void focusWithoutWindowManager(QWindow* window) {
  xcb_connection_t* c = connection();
  if (c == nullptr || window == nullptr || !window->isVisible() || windowManagerRuns(c, rootOf(c))) return;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()), XCB_CURRENT_TIME);
  xcb_flush(c);
}

bool keyboardWithOtherProgram() {
  xcb_connection_t* c = connection();
  if (c == nullptr) return false;
  const xcb_window_t root = rootOf(c);
  xcb_window_t holder = XCB_NONE;
  if (windowManagerRuns(c, root)) {
    // The manager's own windows may hold the X input focus when no window has the keyboard:
    // its active window tells (none before the first one, or when none has it).
    windowProperty(c, root, atom(c, "_NET_ACTIVE_WINDOW"), holder);
  } else {
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (focus == nullptr) return false;
    holder = focus->focus;
    std::free(focus);
  }
  // None, PointerRoot (1) and the root itself: no window has the keyboard.
  if (holder == XCB_NONE || holder == XCB_INPUT_FOCUS_POINTER_ROOT || holder == root) return false;
  return !ours(c, holder, root);
}

}  // namespace forms::xdisplay
