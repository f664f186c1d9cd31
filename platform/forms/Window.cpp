#include "platform/forms/Window.h"

#include <algorithm>
#include <cctype>

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWindow>

#include "platform/forms/Controls.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Services.h"
#include "platform/forms/Twips.h"
#include "platform/forms/XDisplay.h"

namespace forms {

// The Qt top-level widget of a Window. Its native window's key events pass through
// Window::handleQtKey before Qt hands them to the focused widget, as a window with key
// preview sees every key first.
class FormWidget : public QWidget {
 public:
  explicit FormWidget(Window& owner) : owner_(owner) { setAttribute(Qt::WA_DeleteOnClose, false); }

  void watchNativeWindow() {
    QWindow* native = windowHandle();
    if (native != nullptr && native != watched_) {
      if (watched_ != nullptr) watched_->removeEventFilter(this);
      native->installEventFilter(this);
      watched_ = native;
    }
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == watched_ && event->type() == QEvent::KeyPress) {
      return owner_.handleQtKey(object, static_cast<QKeyEvent*>(event));
    }
    if (object == watched_ && event->type() == QEvent::Wheel) {
      return owner_.wheelToFocusedControl(*static_cast<QWheelEvent*>(event));
    }
    // A click on a disabled window brings forward the window that keeps it disabled.
    if (object == watched_ && event->type() == QEvent::MouseButtonPress && !owner_.enabled()) {
      owner_.keepOwnedAbove();
    }
    return QWidget::eventFilter(object, event);
  }
  bool event(QEvent* event) override {
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) owner_.qtActivated();
    return result;
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    owner_.qtResized();
  }
  void closeEvent(QCloseEvent* event) override {
    if (programEnded()) {
      event->accept();
      return;
    }
    event->ignore();  // the window decides through its unload
    owner_.qtClosed();
  }

 private:
  Window& owner_;
  QPointer<QWindow> watched_;
};

namespace {

// The program's windows, the one brought forward last at the end: where the keyboard goes
// when the window that has it is hidden.
std::vector<Window*>& frontOrder() {
  static std::vector<Window*> order;
  return order;
}

}  // namespace

Window::Window(const std::string& name) : name_(name), widget_(new FormWidget(*this)) {
  widget_->setObjectName(QString::fromStdString(name));
  frontOrder().insert(frontOrder().begin(), this);
}

Window::~Window() {
  std::erase(frontOrder(), this);
  for (Window* owner : owners_) std::erase(owner->owned_, this);
  for (Window* owned : owned_) std::erase(owned->owners_, this);
  for (Window* w : frontOrder()) {
    if (w->keeper_ == this) w->keeper_ = nullptr;
    if (w->transientFor_ == this) w->transientFor_ = nullptr;
  }
  delete widget_.data();
}

void Window::belongTo(Window& owner) {
  owners_.push_back(&owner);
  owner.owned_.push_back(this);
}

std::vector<Window*> Window::ownedNow() const {
  std::vector<Window*> owned = owned_;
  if (keeper_ != nullptr) owned.push_back(keeper_);
  return owned;
}

void Window::linkTransient() {
  Window* parent = nullptr;
  for (Window* owner : owners_) {
    if (owner->visible()) {
      parent = owner;
      break;
    }
  }
  for (auto it = frontOrder().begin(); parent == nullptr && it != frontOrder().end(); ++it) {
    if ((*it)->keeper_ == this && (*it)->visible()) parent = *it;
  }
  if (parent == transientFor_ && parent == nullptr) return;
  transientFor_ = parent;
  widget_->winId();  // the native windows that the platform links
  QWindow* parentWindow = nullptr;
  if (parent != nullptr) {
    parent->widget_->winId();
    parentWindow = parent->widget_->windowHandle();
  }
  widget_->windowHandle()->setTransientParent(parentWindow);
  xdisplay::setTransientFor(widget_->windowHandle(), parentWindow);
}

void Window::takeKeeper() {
  if (keeper_ != nullptr || !visible()) return;
  for (auto it = frontOrder().rbegin(); it != frontOrder().rend(); ++it) {
    if (!(*it)->visible()) continue;
    if (*it == this) return;  // brought forward last itself: nothing of ours keeps it disabled
    keeper_ = *it;
    keeper_->linkTransient();
    return;
  }
}

void Window::dropKeeper() {
  Window* keeper = keeper_;
  keeper_ = nullptr;
  if (keeper != nullptr) keeper->linkTransient();
}

Window* Window::raiseOwned(std::vector<Window*>& path) {
  Window* top = nullptr;
  path.push_back(this);
  for (Window* owned : ownedNow()) {
    if (!owned->visible() || std::find(path.begin(), path.end(), owned) != path.end()) continue;
    owned->widget_->raise();
    top = owned;
    if (Window* above = owned->raiseOwned(path)) top = above;
  }
  path.pop_back();
  return top;
}

void Window::keepOwnedAbove() {
  const std::vector<Window*> owned = ownedNow();
  if (std::none_of(owned.begin(), owned.end(), [](const Window* w) { return w->visible(); })) return;
  if (xdisplay::keyboardWithOtherProgram()) return;
  std::vector<Window*> path;
  Window* top = raiseOwned(path);
  if (top != nullptr && top->enabled()) top->activate();
}

void Window::comeForward() {
  if (xdisplay::keyboardWithOtherProgram()) return;
  widget_->raise();
  activate();
}

void Window::activate() {
  widget_->activateWindow();
  xdisplay::focusWithoutWindowManager(widget_->windowHandle());
}

void Window::qtActivated() {
  if (enabled()) broughtForward();
  keepOwnedAbove();
}

void Window::setCaption(const std::string& caption) { widget_->setWindowTitle(QString::fromStdString(caption)); }

std::string Window::caption() const { return widget_->windowTitle().toStdString(); }

void Window::setFont(const std::string& family, double points) {
  QFont font(QString::fromStdString(family));
  font.setPointSizeF(points);
  widget_->setFont(font);
}

void Window::setClientSize(double width, double height) {
  clientWidth_ = width;
  clientHeight_ = height;
  programmaticSize_ = QSize(pixelsX(width), pixelsY(height));
  widget_->resize(programmaticSize_);
  layoutDocked();
}

double Window::frameExtraWidth() const {
  return twipsX(widget_->frameGeometry().width() - widget_->geometry().width());
}

double Window::frameExtraHeight() const {
  return twipsY(widget_->frameGeometry().height() - widget_->geometry().height());
}

double Window::width() const { return clientWidth_ + frameExtraWidth(); }
double Window::height() const { return clientHeight_ + frameExtraHeight(); }

bool Window::visible() const { return widget_ && widget_->isVisible(); }
bool Window::enabled() const { return widget_ && widget_->isEnabled(); }
void Window::setEnabled(bool on) {
  widget_->setEnabled(on);
  if (on)
    dropKeeper();
  else
    takeKeeper();
}

bool Window::acceptsInput() const { return loaded_ && visible() && enabled() && !programEnded(); }

void Window::Load() {
  if (loaded_) return;
  loaded_ = true;
  shownSinceLoad_ = false;
  designValues();
  Form_Load();
}

void Window::Show() {
  if (programEnded()) return;
  Load();
  if (!loaded_ || programEnded()) return;  // unloaded or ended during its load
  const bool showing = !visible();
  if (showing) linkTransient();
  widget_->show();
  // The platform drops the transient link of a window other than a dialog at its showing.
  if (showing && transientFor_ != nullptr)
    xdisplay::setTransientFor(widget_->windowHandle(), transientFor_->widget_->windowHandle());
  static_cast<FormWidget*>(widget_.data())->watchNativeWindow();
  // A window shown comes to the front and takes the keyboard (unless another program has it),
  // whether or not a window manager would do it: with none, the X server keeps a window
  // mapped again at its old place in the stack and leaves the input focus where it was.
  comeForward();
  broughtForward();
  if (!shownSinceLoad_) {
    shownSinceLoad_ = true;
    raiseResize();
  }
}

void Window::Hide() { hideWidget(); }

void Window::broughtForward() {
  std::erase(frontOrder(), this);
  frontOrder().push_back(this);
}

// Hidden while it has the keyboard, the window hands it to the window of the program that
// was brought forward last among those still shown, as the platform does when an active
// window goes; with no window manager nothing else would.
void Window::hideWidget() {
  const bool active = widget_->isActiveWindow();
  widget_->hide();
  // The windows linked to this one as their transient parent are linked anew.
  for (Window* w : frontOrder()) {
    if (w->transientFor_ == this) w->linkTransient();
  }
  if (!active || programEnded() || xdisplay::keyboardWithOtherProgram()) return;
  for (auto it = frontOrder().rbegin(); it != frontOrder().rend(); ++it) {
    if (*it != this && (*it)->visible()) {
      (*it)->activate();
      return;
    }
  }
}

void Window::Unload() {
  if (!loaded_) return;
  Form_Unload();
  if (!widget_) return;
  hideWidget();
  loaded_ = false;
  shownSinceLoad_ = false;
}

void Window::SetFocus() {
  if (!visible()) return;
  comeForward();
  broughtForward();
  keepOwnedAbove();
}

void Window::registerControl(Control* control) { controls_.push_back(control); }

void Window::unregisterControl(Control* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  if (focused_ == control) focused_ = nullptr;
}

Control* Window::controlOf(QObject* object) const {
  for (QObject* o = object; o != nullptr && o != widget_; o = o->parent()) {
    for (Control* c : controls_) {
      if (c->widget() == o) return c;
    }
  }
  return nullptr;
}

Control* Window::focusedControl() const {
  if (QWidget* f = widget_->focusWidget()) {
    if (Control* c = controlOf(f)) return c;
  }
  return focused_;
}

bool Window::wheelToFocusedControl(const QWheelEvent& event) {
  Control* control = focusedControl();
  if (control == nullptr || !control->takesWheel() || !control->widget()->hasFocus()) return false;
  QWidget* target = control->widget();
  QWheelEvent copy(target->mapFromGlobal(event.globalPosition()), event.globalPosition(), event.pixelDelta(),
                   event.angleDelta(), event.buttons(), event.modifiers(), event.phase(), event.inverted());
  QCoreApplication::sendEvent(target, &copy);
  return true;
}

bool Window::handleQtKey(QObject* receiver, QKeyEvent* event) {
  (void)receiver;
  // Focus travel stays the platform's: Tab never reaches the handlers.
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
  const int code = keyCodeFromQt(event->key());
  const QString text = event->text();
  const int character = characterFromQt(event->key(), text.isEmpty() ? 0 : text.at(0).unicode());
  const bool native = keyStrokeOn(focusedControl(), code, shiftStateFromQt(event->modifiers()), character, true);
  return !native;  // consumed unless the focused widget is still to handle the key itself
}

bool Window::keyStroke(int keyCode, int shift, int character) {
  return keyStrokeOn(focusedControl(), keyCode, shift, character, false);
}

bool Window::keyStrokeOn(Control* target, int keyCode, int shift, int character, bool nativeFollows) {
  if (!acceptsInput()) return false;
  QPointer<QWidget> alive(widget_);
  int code = keyCode;
  if (keyPreview_ && code != 0) Form_KeyDown(code, shift);
  if (!alive || !acceptsInput()) return false;
  // The handler may have hidden the window or moved the focus: a typed character goes
  // only to a control that still has the focus and takes input.
  if (target != nullptr && target != focusedControl()) target = nullptr;
  // Enter presses the focused command button, as Space does natively.
  if (auto* button = dynamic_cast<CommandButton*>(target); button != nullptr && code == vk::Return) {
    button->userClick();
    return false;
  }
  if (auto* box = dynamic_cast<TextBox*>(target)) {
    if (character != 0 && box->acceptsInput()) {
      const int c = box->keyPress(character);
      if (c == 0) return false;  // dropped
      // The character as typed: the edit box edits with the key stroke itself.
      if (c == character && nativeFollows && box->widget() == widget_->focusWidget()) return true;
      box->applyChar(c);  // changed by KeyPress (or no real stroke): edit with that character
      return false;
    }
    return code != 0;  // editing keys (Delete, Home, arrows) unless the key was cleared
  }
  return code != 0;
}

void Window::typeText(const std::string& characters) {
  for (const char c : characters) {
    const unsigned char u = static_cast<unsigned char>(c);
    int code = 0;
    if (std::isdigit(u) || std::isupper(u) || u == ' ' || u == vk::Back || u == vk::Return)
      code = u;
    else if (std::islower(u))
      code = std::toupper(u);
    keyStroke(code, 0, u);
  }
}

void Window::userClose() {
  if (!loaded_ || programEnded()) return;
  bool cancel = false;
  Form_QueryUnload(cancel);
  if (cancel) return;
  Unload();
}

void Window::qtClosed() {
  if (!enabled()) return;  // a disabled window does not close
  userClose();
}

void Window::userResize(double width, double height) {
  if (!acceptsInput()) return;
  clientWidth_ = width - frameExtraWidth();
  clientHeight_ = height - frameExtraHeight();
  programmaticSize_ = QSize(pixelsX(clientWidth_), pixelsY(clientHeight_));
  widget_->resize(programmaticSize_);
  layoutDocked();
  raiseResize();
}

void Window::qtResized() {
  const QSize size = widget_->size();
  if (size == programmaticSize_) return;  // our own resize, already raised
  programmaticSize_ = size;
  clientWidth_ = twipsX(size.width());
  clientHeight_ = twipsY(size.height());
  layoutDocked();
  if (loaded_ && shownSinceLoad_ && !programEnded()) raiseResize();
}

void Window::raiseResize() {
  if (!loaded_ || programEnded()) return;
  Form_Resize();
}

void Window::layoutDocked() {
  for (Control* c : controls_) {
    auto* bar = dynamic_cast<StatusBar*>(c);
    if (bar != nullptr && bar->dockedBottom()) {
      bar->move(0, clientHeight_ - bar->height(), clientWidth_, bar->height());
    }
  }
}

void Window::wheel(int delta, Qt::KeyboardModifiers modifiers, QPoint position) {
  if (!acceptsInput()) return;
  widget_->winId();  // the native window that receives the event
  QWindow* native = widget_->windowHandle();
  if (native == nullptr) return;
  static_cast<FormWidget*>(widget_.data())->watchNativeWindow();
  QWheelEvent event(QPointF(position), QPointF(widget_->mapToGlobal(position)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(native, &event);
}

}  // namespace forms
