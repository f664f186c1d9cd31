#pragma once
// The X server's own view of a program's windows, for tests that run on an X display
// without a window manager (xvfb-run, QT_QPA_PLATFORM=xcb): its top-level windows in
// stacking order and the window with the input focus; and real key strokes sent through
// the X server (xdotool), which delivers them to the window with the input focus as it
// does a user's keys. Built with xcb when the test defines QUINTREL_TEST_XCB; elsewhere
// (offscreen) there is no view, and a key stroke goes to Qt's focus window, as Qt routes
// the keys of a real display.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "tests/support/Shell.h"

#if QUINTREL_TEST_XCB
#include <xcb/xcb.h>
#endif

namespace testsupport {

struct XServerView {
  std::vector<WId> stack;  // the root's children, the bottom one first
  WId focus = 0;
  // The place of a window in the stack, -1 when it is not there.
  int place(WId window) const {
    for (size_t i = 0; i < stack.size(); ++i) {
      if (stack[i] == window) return static_cast<int>(i);
    }
    return -1;
  }
};

// The view, when the program runs on an X display.
inline std::optional<XServerView> XServer() {
#if QUINTREL_TEST_XCB
  if (QGuiApplication::platformName() != "xcb") return std::nullopt;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
  if (c == nullptr) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  XServerView view;
  if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
    const xcb_window_t* children = xcb_query_tree_children(tree);
    view.stack.assign(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
  }
  if (xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)) {
    view.focus = focus->focus;
    std::free(focus);
  }
  return view;
#else
  return std::nullopt;
#endif
}

// One key stroke as the user types it: on an X display through the X server (xdotool, by
// the key's X name: "F1", "Escape"), which sends it to the window with the input focus;
// elsewhere to Qt's focus window. The key events are then handled.
inline void UserKey(const char* xName, Qt::Key key) {
  if (XServer()) {
    Shell(std::string("xdotool key ") + xName);
    QTest::qWait(100);
    return;
  }
  if (QWindow* focus = QGuiApplication::focusWindow()) QTest::keyClick(focus, key);
}

// Waits at most three seconds until the window has the input focus, in Qt's view and in
// the X server's (where there is one), and is above every window of others in the X
// server's stack. Empty when it came to that; otherwise what the window's state is.
inline std::string OnTopWithTheFocus(QWidget* window, const std::vector<QWidget*>& others) {
  const auto state = [&]() -> std::string {
    std::string wrong;
    if (QGuiApplication::focusWindow() != window->windowHandle()) wrong += "not Qt's focus window; ";
    if (const std::optional<XServerView> x = XServer()) {
      if (x->focus != window->winId()) wrong += "not the X server's input focus; ";
      for (QWidget* other : others) {
        if (x->place(window->winId()) <= x->place(other->winId()))
          wrong += "under " + other->objectName().toStdString() + " in the X server's stack; ";
      }
    }
    return wrong;
  };
  (void)QTest::qWaitFor([&] { return state().empty(); }, 3000);
  return state();
}

}  // namespace testsupport
