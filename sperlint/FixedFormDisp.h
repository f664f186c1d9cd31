#pragma once
// FormDisp of sperlint: the preview window of sperlinw in its reduced form. Text captions
// instead of pictures, no keyboard, no wheel hook, no typed page entry, no click zoom,
// no first-page, last-page or help button, the grid button naming what its next click
// does, a button row sized by the window's width, the zoom list up to "200", and a
// start-up on print scale "100" and zoom "95" on every screen.
#include <string>

#include "FormDisp.h"

namespace sperlint {

class FormDisp : public sperlinw::FormDisp {
 public:
  explicit FormDisp(sperlinw::Program& program);

  // The row unit of a window W twips wide: (W - 125) / 7, single precision.
  static float RowUnit(double W);

 protected:
  bool KeyPreviewAtStart() const override { return false; }
  std::string StartPrintScale() const override { return "100"; }
  std::string StartZoom() const override { return "95"; }
  void TakeCommandLine() override {}   // no command line: the engine reads a fixed file
  void InstallWheelHook() override {}  // no wheel hook

  void BOXPAGNUM_KeyPress(int& KeyAscii) override { (void)KeyAscii; }  // the box only shows the page
  void Picture1_MouseDown(int Button, int Shift, double X, double Y) override;
  void BUTTGRIG_Click() override;
  void DisponiRiga() override;
};

}  // namespace sperlint
