#include "sperlinw/scrollmouse.h"

#include <cmath>
#include <cstdint>

#include <QPointer>
#include <QWheelEvent>
#include <QWindow>

#include "sperlinw/FormDisp.h"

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
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(object, event);  // goes on
    const auto& wheel = *static_cast<QWheelEvent*>(event);
    if (window_.wheelToFocusedControl(wheel)) return true;  // a list with the focus takes it
    if (window_.enabled()) {
      const QPoint delta = wheel.angleDelta();
      // Only steps of the vertical wheel: not a horizontal wheel, not the begin and end
      // markers of a touchpad gesture.
      const bool gestureMark = delta.y() == 0 && wheel.phase() != Qt::NoScrollPhase;
      if (!(delta.y() == 0 && delta.x() != 0) && !gestureMark) {
        const QPointF at = wheel.globalPosition();
        window_.MouseWheel(keyState(wheel), delta.y() > 0 ? "Su" : "Giù",
                           static_cast<std::int32_t>(std::lround(at.x())),
                           static_cast<std::int32_t>(std::lround(at.y())));
      }
    }
    return true;  // the wheel event ends here: no widget under the pointer acts on it too
  }

 private:
  FormDisp& window_;
};

// The hook in front of the window's event handling, null when not hooked (where a window
// procedure would be kept, there is nothing to keep: the window's own handling stays in
// place behind the filter).
WheelWindowProc* WheelHook = nullptr;
// The hooked window: the preview window's native window.
QPointer<QWindow> HookHwnd;

}  // namespace

void HookWheel(FormDisp& window) {
  if (WheelHook != nullptr) return;
  window.widget()->winId();  // makes the native window when it is not there yet
  HookHwnd = window.widget()->windowHandle();
  if (!HookHwnd) return;
  WheelHook = new WheelWindowProc(window);
  HookHwnd->installEventFilter(WheelHook);
  QObject::connect(HookHwnd.data(), &QObject::destroyed, WheelHook, [] { UnhookWheel(); });
}

void UnhookWheel() {
  if (WheelHook == nullptr) return;
  if (HookHwnd) HookHwnd->removeEventFilter(WheelHook);
  WheelWindowProc* hook = WheelHook;
  WheelHook = nullptr;
  hook->deleteLater();
}

bool Hooked() { return WheelHook != nullptr; }

}  // namespace sperlinw::scrollmouse
