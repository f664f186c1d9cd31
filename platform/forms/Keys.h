#pragma once
// Key codes and shift states as the windows' handlers see them: the Windows virtual-key
// numbers (F1 112, Esc 27, PgUp 33 ...) and the shift mask 1 Shift, 2 Ctrl, 4 Alt.
#include <Qt>

namespace forms {

namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32, Prior = 33,
              Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
              F1 = 112, F2 = 113, F3 = 114, F4 = 115, F12 = 123;
}  // namespace vk

constexpr int ShiftMask = 1;
constexpr int CtrlMask = 2;
constexpr int AltMask = 4;

// The virtual-key code of a Qt key; 0 for a key without one.
int keyCodeFromQt(int qtKey);

// The shift state (ShiftMask | CtrlMask | AltMask) of Qt's modifiers.
int shiftStateFromQt(Qt::KeyboardModifiers modifiers);

// The character that a key stroke types, as KeyPress sees it: the first character of the
// text Qt gives with the key, 0 for none. The Delete key types nothing, as on Windows,
// although Qt gives it the text DEL (127).
int characterFromQt(int qtKey, int textCharacter);

}  // namespace forms
