// Host windows, client panes and the window class.
#include <cstdio>

#include <QFrame>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVariant>
#include <QWindow>

#include "platform/objrt/Classes.h"
#include "platform/objrt/GridControl.h"
#include "platform/objrt/Objects.h"

namespace objrt {
namespace {

// Properties a window keeps for the run-time.
constexpr const char* kContainer = "objrt.container";
constexpr const char* kRemovedStyle = "objrt.removedStyle";
constexpr const char* kShowObjects = "objrt.showObjects";
constexpr const char* kPaneName = "objrt.pane";
constexpr const char* kView = "objrt.viewOf";

// A pane follows the size of the client area it fills until it is placed.
class PaneFrame : public QFrame {
 public:
  explicit PaneFrame(QWidget* parent) : QFrame(parent) {
    setObjectName(kPaneName);
    setFrameShape(QFrame::StyledPanel);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
  }
  void stopFilling() {
    if (parentWidget() != nullptr) parentWidget()->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QFrame::eventFilter(watched, e);
  }
};

}  // namespace

std::string TextObject::getvaluewithsize(std::int32_t size) const {
  std::string out(256, ' ');
  const std::size_t n =
      std::min<std::size_t>(std::max<std::int32_t>(size, 0), std::min<std::size_t>(text_.size(), 256));
  out.replace(0, n, text_, 0, n);
  return out;
}

Handle Window::handle() const { return handleOfObject(widget_.data()); }

TextObject Window::classname() const {
  QWidget* w = widget_.data();
  if (w == nullptr) return TextObject();
  if (qobject_cast<QMdiSubWindow*>(w)) return TextObject("mdichild");
  if (qobject_cast<QMdiArea*>(w)) return TextObject("mdiclient");
  if (qobject_cast<QMainWindow*>(w)) return TextObject("mainwindow");
  if (qobject_cast<GridControl*>(w)) return TextObject("gridcontrol");
  if (dynamic_cast<PaneFrame*>(w) != nullptr) return TextObject("pane");
  return TextObject("window");
}

Window Window::getancestor() const {
  QWidget* w = widget_.data();
  if (w == nullptr) return Window();
  QWidget* parent = w->parentWidget();
  // An MDI child lives in its area's viewport; its ancestor is the area itself.
  if (parent != nullptr) {
    if (auto* area = qobject_cast<QMdiArea*>(parent->parentWidget()); area != nullptr && area->viewport() == parent) {
      return Window(area);
    }
  }
  return Window(parent);
}

bool Window::iscontainer() const { return widget_ && widget_->property(kContainer).toBool(); }

void Window::makeolecontainer() {
  if (widget_) widget_->setProperty(kContainer, true);
}

void Window::removebasicapiflags(std::int32_t styleBits) {
  if (widget_) widget_->setProperty(kRemovedStyle, widget_->property(kRemovedStyle).toInt() | styleBits);
}

Pane Window::defineclientpane(const Window& child) {
  QWidget* owner = child.widget();
  if (owner == nullptr) return Pane();
  // An MDI child's client area is its content widget; one without content gets an empty
  // one. The pane lies inside the content: the child's layout moves and stretches its
  // content, never the pane placed in it.
  QWidget* area = owner;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(owner)) {
    if (sub->widget() == nullptr) {
      sub->setWidget(new QWidget);
      sub->widget()->show();
    }
    area = sub->widget();
  }
  if (auto* existing = area->findChild<QFrame*>(kPaneName, Qt::FindDirectChildrenOnly)) return Pane(existing);
  auto* frame = new PaneFrame(area);
  frame->show();
  return Pane(frame);
}

void Window::showobjects(std::int32_t mode) {
  if (widget_) widget_->setProperty(kShowObjects, mode);
}

void Window::placeonbottom() {
  if (widget_) widget_->lower();
}

Pane::Pane(QFrame* frame) : Window(frame) {}

void Pane::noborder() {
  if (auto* f = qobject_cast<QFrame*>(widget_.data())) f->setFrameShape(QFrame::NoFrame);
}

// Qt scales device-independent pixels to the screen itself: scaling here would scale twice.
void Pane::scalexyup(std::int32_t&, std::int32_t&) const {}

void Pane::setrectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  if (auto* p = dynamic_cast<PaneFrame*>(widget_.data())) p->stopFilling();
  if (widget_) widget_->setGeometry(WidgetRectangle(x, y, w, h));
}

void Pane::makeoleview(const Window& container, std::nullptr_t) {
  if (widget_) widget_->setProperty(kView, container.handle());
}

Window WindowClass::fromhandle(Handle handle) {
  QWidget* w = widgetOf(handle);
  if (w == nullptr) std::fprintf(stderr, "objrt: window handle %u names no window\n", handle);
  return Window(w);
}

}  // namespace objrt
