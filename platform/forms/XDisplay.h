#pragma once
// What the windows of the forms layer ask of, or tell, the X server directly, where Qt has no
// call for it. Off an X display (the offscreen platform of the tests) each does nothing.
class QWindow;

namespace forms::xdisplay {

// Tells the X server, and through it the window manager, that child is transient for parent
// (WM_TRANSIENT_FOR): the window manager keeps it above parent and raises it with parent.
// Null parent: transient for none. Qt writes the property only for dialog windows, and
// deletes it at every showing of any other window, so the forms layer writes it itself.
void setTransientFor(QWindow* child, QWindow* parent);

// With no window manager, the X input focus to the window, at the server's present time: the
// activation that Qt asks for carries the time of the last event it read, which the server
// refuses when the focus changed since at a later time (a program that set it "now").
// Nothing with a window manager, which gives the focus on Qt's request.
void focusWithoutWindowManager(QWindow* window);

// True when the keyboard is with a window of another program: the window manager's active
// window (_NET_ACTIVE_WINDOW) or, with no window manager, the window with the X input focus,
// is not a window of this program. False when a window of this program has it, when no window
// has it, and off an X display. Asked of the X server itself, at the moment of the call, so
// that it holds after a long task that kept the program from reading its events.
bool keyboardWithOtherProgram();

}  // namespace forms::xdisplay
