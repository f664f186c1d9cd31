#pragma once
// scrollmouse: the mouse-wheel hook of the preview window.
//
// Qt has no window procedure to subclass; the hook is an event filter on the preview
// window's native window (QWindow), which receives each wheel event once, before Qt hands
// it to the widget under the pointer. A wheel event that a list with the keyboard focus
// takes (forms::Window::wheelToFocusedControl) goes to that list, and the page does not
// move. For every other wheel event the filter calls FormDisp::MouseWheel with the key
// state, the direction ("Su" for a wheel turned away from the user, "Giù" otherwise, a
// distance of 0 included) and the pointer's screen position. The wheel event ends there:
// what the window would do with it next is hand it to the widget under the pointer, whose
// lists and scroll bars would act on it as well (a second scroll, or a silent change of
// zoom or print scale), so one wheel step moves the page by one step and does nothing
// else. Every other event goes on as before.
//
// HookWheel hooks once: a second call while hooked does nothing. UnhookWheel unhooks once:
// a second call does nothing. The hook also removes itself when the native window is
// destroyed.
namespace sperlinw {

class FormDisp;

namespace scrollmouse {

void HookWheel(FormDisp& window);
void UnhookWheel();
bool Hooked();

}  // namespace scrollmouse
}  // namespace sperlinw
