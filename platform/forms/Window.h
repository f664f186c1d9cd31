#pragma once
// A window of the forms layer: a Qt top-level widget with the event model the programs
// rely on.
//
// - Load runs on the first showing (and on the first showing after an Unload): the
//   controls take their design values again (designValues), then Form_Load runs.
// - Unload runs Form_Unload, hides the window and leaves it not loaded.
// - Resize: Form_Resize runs after every change of size, the first showing included;
//   width() and height() are the outer size in twips, title bar and border included.
// - Keys: with key preview on, Form_KeyDown sees every key-down before the focused
//   control, with the key code by reference. A key code left at 0 reaches no control
//   (no control key-down handling, no native handling of the key); the typed character
//   of the same stroke still reaches the focused control: a text box's KeyPress sees it,
//   and the box edits with what comes out of it as with its key (TextBox::typeChar).
//   Enter left in the key code presses the focused command button, as Space does.
// - Windows are modeless; a disabled window takes no input, and cannot be brought above the
//   window that keeps it disabled: the window of the program brought forward last when it was
//   disabled (the printer dialog that disables the preview, a message window that disables
//   the dialog). While it is disabled that window is transient for it and stays above it, and
//   a click on the disabled window, or its activation by the window manager, brings that
//   window forward with the keyboard, with and without a window manager.
// - A window takes the keyboard only from the program's own windows or when no window has it,
//   never from another program: showing a window, giving it the focus or handing the keyboard
//   on raises nothing and activates nothing while a window of another program has it.
//
// Every user action is a public function (keyStroke, typeText, userClose, userResize,
// wheel); the real Qt input of the window goes through the same functions.
#include <string>
#include <vector>

#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace forms {

class Control;

class Window {
 public:
  explicit Window(const std::string& name);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& name() const { return name_; }
  QWidget* widget() const { return widget_; }

  // ---- Design ----
  void setCaption(const std::string& caption);
  std::string caption() const;
  // The inside size in twips (the outer size follows from the platform's frame).
  void setClientSize(double width, double height);
  double clientWidth() const { return clientWidth_; }
  double clientHeight() const { return clientHeight_; }
  // Outer size in twips, title bar and border included, as the platform reports them.
  double width() const;
  double height() const;
  // The window's font: every control of the window draws its text in it (the platform's
  // font until it is set). A family that the system lacks falls back through fontconfig.
  void setFont(const std::string& family, double points);
  void setKeyPreview(bool on) { keyPreview_ = on; }
  bool keyPreview() const { return keyPreview_; }

  // ---- State ----
  bool loaded() const { return loaded_; }
  bool visible() const;
  bool enabled() const;
  void setEnabled(bool on);
  // True when the window can take the user's input: loaded, shown, enabled, program running.
  bool acceptsInput() const;

  // ---- Operations ----
  void Load();  // loads when not loaded: design values, then Form_Load
  // Loads when needed, then shows the window, modeless, at the front and with the keyboard
  // (unless the keyboard is with another program).
  void Show();
  void Hide();    // a window hidden while it has the keyboard hands it on (hideWidget)
  void Unload();  // Form_Unload, then hidden and not loaded; nothing when not loaded
  void SetFocus();

  // ---- Windows that belong to others ----
  // This window belongs to owner; called once for each window it belongs to, the nearest
  // first. While it is shown it stays above each of them and has the focus, whatever the
  // window manager does, or when there is none: showing it raises it and gives it the
  // focus, and whenever one of its owners is raised or given the focus (SetFocus, or the
  // window manager activating it), it is raised above that owner and the focus goes on to
  // it. The platform is told the first owner visible at its showing as its transient parent.
  // A window that keeps another disabled belongs to it the same way while it does.
  void belongTo(Window& owner);

  // The control that has the focus inside this window (null when none).
  Control* focusedControl() const;
  // A wheel event of the window goes to the control that has the keyboard focus when that
  // control takes the wheel (a list), wherever the pointer is, as the platform sends the
  // wheel to the focused control: true when it went there, and then nothing else is to act
  // on it. Every window does this; a wheel hook in front of the window asks it first.
  bool wheelToFocusedControl(const class QWheelEvent& event);

  // ---- User actions ----
  // One key stroke: the key-down (key code and shift state) and the character it types
  // (0 for none) to the focused control. Returns true when the key-down is still to be
  // handled natively by the focused widget.
  bool keyStroke(int keyCode, int shift = 0, int character = 0);
  // Types each character as one key stroke ('\r' Enter, '\b' Backspace).
  void typeText(const std::string& characters);
  // The window's close command (close box, Alt+F4).
  void userClose();
  // The user drags the window to this outer size in twips.
  void userResize(double width, double height);
  // One wheel event with this angle delta (120 per notch, positive away from the user),
  // sent to the native window at the position (in the window's pixels) as the platform does.
  void wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint position = {});

 protected:
  virtual void designValues() {}
  virtual void Form_Load() {}
  virtual void Form_Unload() {}
  // The window's close command: cancel set to true keeps the window loaded.
  virtual void Form_QueryUnload(bool& cancel) { (void)cancel; }
  virtual void Form_Resize() {}
  virtual void Form_KeyDown(int& keyCode, int shift) {
    (void)keyCode;
    (void)shift;
  }

 private:
  friend class Control;
  friend class FormWidget;

  void registerControl(Control* control);
  void unregisterControl(Control* control);
  Control* controlOf(QObject* object) const;
  bool handleQtKey(QObject* receiver, class QKeyEvent* event);
  // nativeFollows: a real key event of the platform, which goes on to the focused widget
  // when the result is true.
  bool keyStrokeOn(Control* target, int keyCode, int shift, int character, bool nativeFollows);
  void qtResized();
  // Raises the shown windows that belong to this one above it, each with those that belong
  // to it; the keyboard goes to the last raised that takes it. Nothing while the keyboard is
  // with another program.
  void keepOwnedAbove();
  // Raises the shown windows that belong to this one now, each followed by those that belong
  // to it (path: the windows on the way here, not raised again); the last raised, or null.
  Window* raiseOwned(std::vector<Window*>& path);
  // The windows that belong to this one now: its owned windows, then the one that keeps it
  // disabled.
  std::vector<Window*> ownedNow() const;
  // Tells the platform this window's transient parent: its first owner shown, else the
  // shown window that it keeps disabled; none when there is neither.
  void linkTransient();
  // Disabled while shown: the window brought forward last, when another one, keeps it so.
  void takeKeeper();
  // Enabled again: no window keeps it disabled any more.
  void dropKeeper();
  // Raises the window and gives it the keyboard, unless another program has the keyboard.
  void comeForward();
  // Gives the window the keyboard (the platform's activation).
  void activate();
  // The platform activated the window (a click, the window manager).
  void qtActivated();
  void qtClosed();
  // The window is now the one brought forward last (Show, SetFocus, activation).
  void broughtForward();
  // Hides the window; when it had the keyboard, the shown window brought forward last gets it.
  void hideWidget();
  void raiseResize();
  void layoutDocked();
  double frameExtraWidth() const;
  double frameExtraHeight() const;

  std::string name_;
  QPointer<QWidget> widget_;
  std::vector<Control*> controls_;
  std::vector<Window*> owners_;  // the windows this one belongs to, the nearest first
  std::vector<Window*> owned_;   // the windows that belong to this one
  Window* keeper_ = nullptr;     // while disabled: the window that keeps it disabled
  Window* transientFor_ = nullptr;
  Control* focused_ = nullptr;
  double clientWidth_ = 0;
  double clientHeight_ = 0;
  QSize programmaticSize_;
  bool keyPreview_ = false;
  bool loaded_ = false;
  bool shownSinceLoad_ = false;
  bool loading_ = false;
};

}  // namespace forms
