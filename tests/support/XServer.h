#pragma once
// The X server's own view of a program's windows, for tests that run on an X display
// (xvfb-run, QT_QPA_PLATFORM=xcb), with or without a window manager: the top-level windows in
// stacking order, the window with the input focus, the window manager's active window and a
// window's transient parent; real key strokes and clicks sent through the X server
// (xdotool), which delivers them as it does a user's; a window activated from outside the
// program; and another program's window. Built with xcb when the test defines
// QUINTREL_TEST_XCB; elsewhere (offscreen) there is no view, a key stroke or a click goes
// to Qt's window, as Qt routes the input of a real display, and an activation from outside
// is the platform's activation of the window.
//
// With QUINTREL_TEST_WM set to a window manager's command line ("openbox --sm-disable"), the
// test program starts that window manager on its display before its first test, waits until
// it runs, and ends it by its process id after the last test.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "tests/support/Shell.h"

#if QUINTREL_TEST_XCB
#include <xcb/xcb.h>

#include <cstring>
#endif

namespace testsupport {

struct XServerView {
  bool windowManager = false;  // a window manager runs (EWMH)
  // The top-level windows, the bottom one first: with a window manager its list of client
  // windows in stacking order (_NET_CLIENT_LIST_STACKING), without one the root's children.
  std::vector<WId> stack;
  WId focus = 0;   // the window with the X input focus
  WId active = 0;  // the window manager's active window (_NET_ACTIVE_WINDOW); without one, focus
  // The place of a window in the stack, -1 when it is not there.
  int place(WId window) const {
    for (size_t i = 0; i < stack.size(); ++i) {
      if (stack[i] == window) return static_cast<int>(i);
    }
    return -1;
  }
};

#if QUINTREL_TEST_XCB
namespace xcb {

inline xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

inline xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// The windows that a WINDOW property holds (empty when it has none).
inline std::vector<xcb_window_t> Windows(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  std::vector<xcb_window_t> windows;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 4096), nullptr);
  if (reply != nullptr && reply->type == XCB_ATOM_WINDOW && reply->format == 32) {
    const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    windows.assign(values, values + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return windows;
}

inline bool WindowManagerRuns(xcb_connection_t* c) {
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  const std::vector<xcb_window_t> wm = Windows(c, Root(c), check);
  return !wm.empty() && Windows(c, wm[0], check) == wm;
}

inline xcb_connection_t* Program() {
  if (QGuiApplication::platformName() != "xcb") return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace xcb
#endif

// The view, when the program runs on an X display.
inline std::optional<XServerView> XServer() {
#if QUINTREL_TEST_XCB
  xcb_connection_t* c = xcb::Program();
  if (c == nullptr) return std::nullopt;
  const xcb_window_t root = xcb::Root(c);
  XServerView view;
  view.windowManager = xcb::WindowManagerRuns(c);
  if (view.windowManager) {
    for (xcb_window_t w : xcb::Windows(c, root, xcb::Atom(c, "_NET_CLIENT_LIST_STACKING"))) view.stack.push_back(w);
  } else if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
    const xcb_window_t* children = xcb_query_tree_children(tree);
    view.stack.assign(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
  }
  if (xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)) {
    view.focus = focus->focus;
    std::free(focus);
  }
  view.active = view.focus;
  if (view.windowManager) {
    const std::vector<xcb_window_t> active = xcb::Windows(c, root, xcb::Atom(c, "_NET_ACTIVE_WINDOW"));
    view.active = active.empty() ? 0 : active[0];
  }
  return view;
#else
  return std::nullopt;
#endif
}

// The transient parent that the X server holds for a window (WM_TRANSIENT_FOR), 0 for none;
// off an X display the one Qt holds.
inline WId TransientFor(QWidget* window) {
#if QUINTREL_TEST_XCB
  if (xcb_connection_t* c = xcb::Program()) {
    const std::vector<xcb_window_t> parent =
        xcb::Windows(c, static_cast<xcb_window_t>(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR);
    return parent.empty() ? 0 : parent[0];
  }
#endif
  QWindow* parent = window->windowHandle() != nullptr ? window->windowHandle()->transientParent() : nullptr;
  return parent != nullptr ? parent->winId() : 0;
}

// A click of the left button at a point of the window (its pixels), as the user makes it: on
// an X display through the X server (xdotool), which gives it to the window manager first
// when there is one; elsewhere to the window's native window. The events are then handled.
inline void UserClick(QWidget* window, QPoint at) {
  if (XServer()) {
    const QPoint global = window->mapToGlobal(at);
    Shell("xdotool mousemove " + std::to_string(global.x()) + " " + std::to_string(global.y()) + " click 1");
    QTest::qWait(300);
    return;
  }
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// Counts the events of one type that the program's widgets are given: every one, or only
// those of the window with native id `window`.
class EventsSeen : public QObject {
 public:
  explicit EventsSeen(QEvent::Type type, WId window = 0) : type_(type), window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~EventsSeen() override { QCoreApplication::instance()->removeEventFilter(this); }
  int count() const { return count_; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != type_) return false;
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (window_ == 0 || (widget != nullptr && widget->isWindow() && widget->internalWinId() == window_)) ++count_;
    return false;
  }

 private:
  QEvent::Type type_;
  WId window_;
  int count_ = 0;
};

// The window raised and activated from outside the program (a task switch, another program):
// with a window manager through it (_NET_ACTIVE_WINDOW), without one straight through the X
// server (raised, input focus); off an X display the platform activates it.
// A window of the program is waited for until it is activated (at most three seconds), so that
// what the program does about it comes before the test goes on.
inline void ActivateFromOutside(WId window, QWindow* qtWindow = nullptr) {
  if (const std::optional<XServerView> x = XServer()) {
    const EventsSeen activated(QEvent::WindowActivate, window);
    bool ours = false;
    for (const QWidget* w : QApplication::topLevelWidgets()) ours = ours || w->internalWinId() == window;
    const std::string id = std::to_string(window);
    Shell(x->windowManager ? "xdotool windowactivate " + id + " 2>/dev/null"
                           : "xdotool windowraise " + id + " windowfocus " + id);
    if (ours) (void)QTest::qWaitFor([&] { return activated.count() > 0; }, 3000);
    return;
  }
  if (qtWindow != nullptr) qtWindow->requestActivate();
}

// Waits at most three seconds, without handling the program's events (as a long task on its
// user-interface thread keeps them waiting), until the condition on the X server's view holds.
template <class Condition>
bool XServerComesTo(Condition condition) {
  for (int k = 0; k < 300; ++k) {
    const std::optional<XServerView> x = XServer();
    if (!x || condition(*x)) return x.has_value();
    QThread::msleep(10);
  }
  return false;
}

// Another program with one window on the program's X display (tests/support/other_program),
// ended by its process id when the object goes. Nothing off an X display.
class OtherProgram {
 public:
  OtherProgram() {
    if (!XServer()) return;
    const char* build = std::getenv("QUINTREL_BINARY_DIR");
    const std::string program = std::string(build != nullptr ? build : ".") + "/tests/other_program";
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    if (FILE* in = ::fdopen(out[0], "r")) {
      unsigned long id = 0;
      if (std::fscanf(in, "%lu", &id) == 1) window_ = id;
      std::fclose(in);
    } else {
      ::close(out[0]);
    }
    // Mapped, and managed by the window manager when there is one.
    XServerComesTo([this](const XServerView& x) { return x.place(window_) >= 0; });
  }
  ~OtherProgram() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  WId window() const { return window_; }

 private:
  pid_t pid_ = -1;
  WId window_ = 0;
};

// One key stroke as the user types it: on an X display through the X server (xdotool, by
// the key's X name: "F1", "Escape"), which sends it to the window with the input focus;
// elsewhere to Qt's focus window. The key events are then handled: on an X display, until
// the key's release has reached a window of the program (at most three seconds: a key that
// goes to another program never does), however slowly a loaded machine delivers it.
inline void UserKey(const char* xName, Qt::Key key) {
  if (XServer()) {
    const EventsSeen released(QEvent::KeyRelease);
    Shell(std::string("xdotool key ") + xName);
    (void)QTest::qWaitFor([&] { return released.count() > 0; }, 3000);
    QTest::qWait(100);
    return;
  }
  if (QWindow* focus = QGuiApplication::focusWindow()) QTest::keyClick(focus, key);
}

// Waits at most three seconds until the window has the input focus, in Qt's view and in
// the X server's (where there is one), is the window manager's active window (where there is
// one), and is above every window of others in the X server's stack. Empty when it came to
// that; otherwise what the window's state is.
inline std::string OnTopWithTheFocus(QWidget* window, const std::vector<QWidget*>& others) {
  const auto state = [&]() -> std::string {
    std::string wrong;
    if (QGuiApplication::focusWindow() != window->windowHandle()) wrong += "not Qt's focus window; ";
    if (const std::optional<XServerView> x = XServer()) {
      if (x->focus != window->winId()) wrong += "not the X server's input focus; ";
      if (x->active != window->winId()) wrong += "not the active window; ";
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

#if QUINTREL_TEST_XCB
// The window manager of QUINTREL_TEST_WM, started before the first test of the program on
// its display and ended by its process id after the last.
class WindowManagerRun : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* command = std::getenv("QUINTREL_TEST_WM");
    if (command == nullptr || *command == '\0') return;
    const std::string line = std::string("exec ") + command + " >/dev/null 2>&1";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    bool runs = false;
    for (int k = 0; k < 500 && !xcb_connection_has_error(c) && !(runs = xcb::WindowManagerRuns(c)); ++k)
      QThread::msleep(10);
    xcb_disconnect(c);
    ASSERT_TRUE(runs) << command << " does not run";
  }
  void TearDown() override {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

inline ::testing::Environment* const kWindowManagerRun = ::testing::AddGlobalTestEnvironment(new WindowManagerRun);
#endif

}  // namespace testsupport
