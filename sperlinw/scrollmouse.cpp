#include "scrollmouse.h"

#include <QPointer>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <cstdint>

#include "FormDisp.h"

namespace sperlinw::scrollmouse {
namespace {

// Windows key-state bits of a wheel message, as MouseWheel receives them.
constexpr std::int32_t MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10;

std::int32_t keyState(const QWheelEvent& event) {
  std::int32_t state = 0;
  if (event.buttons() & Qt::LeftButton) state |= MK_LBUTTON;
  if (event.buttons() & Qt::RightButton) state |= MK_RBUTTON;
  if (event.buttons() & Qt::MiddleButton) state |= MK_MBUTTON;
  if (event.modifiers() & Qt::ShiftModifier) state |= MK_SHIFT;
  if (event.modifiers() & Qt::ControlModifier) state |= MK_CONTROL;
  return state;
}

class WheelWindowProc : public QObject {
 public:
  explicit WheelWindowProc(FormDisp& window) : window_(window) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Wheel && window_.enabled()) {
      const auto& wheel = *static_cast<QWheelEvent*>(event);
      const QPoint delta = wheel.angleDelta();
      // Only steps of the vertical wheel: not a horizontal wheel, not the begin and end
      // markers of a touchpad gesture.
      const bool gestureMark = delta.y() == 0 && wheel.phase() != Qt::NoScrollPhase;
      if (!(delta.y() == 0 && delta.x() != 0) && !gestureMark) {
        const QPointF at = wheel.globalPosition();
        window_.MouseWheel(keyState(wheel), delta.y() > 0 ? "Su" : "Giù", static_cast<std::int32_t>(std::lround(at.x())),
                           static_cast<std::int32_t>(std::lround(at.y())));
      }
    }
    return QObject::eventFilter(object, event);  // the window's own handling goes on
  }

 private:
  FormDisp& window_;
};

WheelWindowProc* OldWndProc = nullptr;  // the hook in place; null: not hooked
QPointer<QWindow> HookHwnd;             // the hooked native window

}  // namespace

void HookWheel(FormDisp& window) {
  if (OldWndProc != nullptr) return;
  window.widget()->winId();  // makes the native window when it is not there yet
  HookHwnd = window.widget()->windowHandle();
  if (!HookHwnd) return;
  OldWndProc = new WheelWindowProc(window);
  HookHwnd->installEventFilter(OldWndProc);
  QObject::connect(HookHwnd.data(), &QObject::destroyed, OldWndProc, [] { UnhookWheel(); });
}

void UnhookWheel() {
  if (OldWndProc == nullptr) return;
  if (HookHwnd) HookHwnd->removeEventFilter(OldWndProc);
  WheelWindowProc* hook = OldWndProc;
  OldWndProc = nullptr;
  hook->deleteLater();
}

bool Hooked() { return OldWndProc != nullptr; }

}  // namespace sperlinw::scrollmouse
