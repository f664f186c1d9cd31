/*
 * Translates Qt key events into the virtual-key codes, shift masks and typed characters that the
 * windows' handlers use. Keys with a fixed counterpart are looked up in a table; function keys,
 * digits and letters are mapped by their offset within Qt's consecutive runs.
 */
#include "platform/forms/Keys.h"

namespace forms {
namespace {

struct KeyPair {
  int qt;
  int code;
};

// Searched in order; the main Return key and the keypad Enter both give vk::Return.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, vk::Back}, {Qt::Key_Tab, vk::Tab},       {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},   {Qt::Key_Shift, vk::Shift},   {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Menu},       {Qt::Key_Escape, vk::Escape}, {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::Prior},   {Qt::Key_PageDown, vk::Next}, {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},      {Qt::Key_Left, vk::Left},     {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},    {Qt::Key_Down, vk::Down},     {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
};

}  // namespace

int keyCodeFromQt(int qtKey) {
  for (const KeyPair& k : kKeys) {
    if (k.qt == qtKey) return k.code;
  }
  // Qt F12 gives 112 + 11 = 123, which is vk::F12.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vk::F1 + (qtKey - Qt::Key_F1);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  // Qt has one code per letter key, so a letter gives its upper-case code whatever the shift
  // state.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  // Any other key, punctuation or F25 for instance, has no code.
  return 0;
}

int shiftStateFromQt(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ShiftMask;
  if (modifiers & Qt::ControlModifier) shift |= CtrlMask;
  if (modifiers & Qt::AltModifier) shift |= AltMask;
  return shift;
}

int characterFromQt(int qtKey, int textCharacter) {
  if (qtKey == Qt::Key_Delete) return 0;
  return textCharacter;
}

}  // namespace forms
