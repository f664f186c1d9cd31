#pragma once
// FixedHooks: sperlint's forms of the windows' hooks, and the message windows of its
// printer dialog FORMPRTR.
// - The page box only shows the page: typing into it does nothing more.
// - A click on the page does nothing (no click zoom).
// - The grid button names what its next click does: "Griglia" while no grid is drawn,
//   "No Griglia" while it is.
// - The button row is seven units of the window's width.
// - The dialog's messages and help are small modeless windows, each with one "OK" that
//   hands back to the dialog: FORMERRO (no copies), FormErroPagi (wrong page range),
//   FormErroValori (a box that holds no valid value, a printer that failed) and FORMHELP.
#include "sperlint/MessageWindow.h"
#include "sperlinw/PreviewHooks.h"

namespace sperlinw {
class Program;
}

namespace sperlint {

class FixedHooks : public sperlinw::PreviewHooks {
 public:
  explicit FixedHooks(sperlinw::Program& program);

  // The row unit of a window W twips wide: (W - 125) / 7, single precision.
  static float RowUnit(double W);

  void PageBoxKeyPress(sperlinw::FormDisp&, int&) override {}  // the box only shows the page
  void PageMouseDown(sperlinw::FormDisp&, int) override {}     // no click zoom
  bool SwitchGrid(sperlinw::FormDisp& preview) override;
  void DisponiRiga(sperlinw::FormDisp& preview) override;
  void ShowMessage(sperlinw::FormPrint& dialog, sperlinw::DialogMessage message, const std::string& text) override;

  MessageWindow& FORMHELP() { return formHelp_; }
  MessageWindow& FORMERRO() { return formErro_; }
  MessageWindow& FormErroPagi() { return formErroPagi_; }
  MessageWindow& FormErroValori() { return formErroValori_; }

 private:
  // "OK" of a message window: the printer dialog made visible, enabled and focused.
  void backToDialog();

  sperlinw::Program& program_;
  MessageWindow formHelp_;
  MessageWindow formErro_;
  MessageWindow formErroPagi_;
  MessageWindow formErroValori_;
};

}  // namespace sperlint
