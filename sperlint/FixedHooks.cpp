/*
 * Gives sperlinw's preview and dialog sperlint's behaviour through hooks. The class owns the four
 * message windows: each is built from its design, has an OK that calls backToDialog, and is
 * attached to both the dialog and the preview. SwitchGrid flips the grid caption and returns the
 * new state, DisponiRiga lays a preview's button row out in seven units, and ShowMessage opens the
 * window that matches a dialog message and disables the dialog until that window's OK re-enables
 * it.
 */
#include "sperlint/FixedHooks.h"

#include "sperlinw/FormDisp.h"
#include "sperlinw/FormPrint.h"
#include "sperlinw/Program.h"

namespace sperlint {
namespace {

constexpr const char* kGrid = "Griglia";
constexpr const char* kNoGrid = "No Griglia";

}  // namespace

// The lambdas capture this, and the windows are members, so each stored callback lives as long as
// its FixedHooks.
FixedHooks::FixedHooks(sperlinw::Program& program)
    : program_(program),
      formHelp_(MessageWindow::kFORMHELP, [this] { backToDialog(); }),
      formErro_(MessageWindow::kFORMERRO, [this] { backToDialog(); }),
      formErroPagi_(MessageWindow::kFormErroPagi, [this] { backToDialog(); }),
      formErroValori_(MessageWindow::kFormErroValori, [this] { backToDialog(); }) {
  // The message windows belong to the dialog and to the preview: each stays above both,
  // with the focus, while it is shown (the hand-back to the preview raises the preview).
  for (MessageWindow* message : {&formHelp_, &formErro_, &formErroPagi_, &formErroValori_}) {
    message->belongTo(program.formPrint());
    message->belongTo(program.formDisp());
  }
}

// Every OK of the four windows ends here: the dialog is shown, enabled and then focused.
void FixedHooks::backToDialog() {
  sperlinw::FormPrint& dialog = program_.formPrint();
  dialog.Show();
  dialog.setEnabled(true);
  dialog.SetFocus();
}

bool FixedHooks::SwitchGrid(sperlinw::FormDisp& preview) {
  // This is true when the caption read "Griglia", meaning no grid was drawn; the click then turns
  // the grid on and the caption becomes "No Griglia".
  const bool on = preview.BUTTGRIG.caption() == kGrid;
  preview.BUTTGRIG.setCaption(on ? kNoGrid : kGrid);
  return on;
}

float FixedHooks::RowUnit(double W) { return static_cast<float>((W - 125) / 7); }

// The arithmetic matches the preview's own layout: at W = 9480, U = 1336.43, and the row ends at
// 7U = 9355 twips.
void FixedHooks::DisponiRiga(sperlinw::FormDisp& p) {
  const float U = RowUnit(p.width());
  using Controls = std::initializer_list<forms::Control*>;
  for (forms::Control* c : Controls{&p.BUTTPRNT, &p.BUTTGRIG, &p.BUTTEXIT, &p.BUTTAGGI, &p.ComboZoom, &p.Combo1})
    c->setWidth(U);
  for (forms::Control* c : Controls{&p.BUTTPAGSX, &p.BUTTPAGDX, &p.BOXPAGNUM, &p.BOXPAGMAX}) c->setWidth(U / 4);
  p.BUTTGRIG.setLeft(p.BUTTPRNT.width());
  p.BUTTPAGSX.setLeft(p.BUTTGRIG.left() + U);
  forms::Control* row[] = {&p.BUTTPAGSX, &p.BOXPAGNUM, &p.BOXPAGMAX, &p.BUTTPAGDX, &p.BUTTEXIT, &p.BUTTAGGI};
  for (int k = 1; k < 6; ++k) row[k]->setLeft(row[k - 1]->left() + row[k - 1]->width());
  p.BUTTAGGI.setTop(p.BUTTEXIT.top());
  p.BUTTAGGI.setHeight(p.BUTTEXIT.height());
  p.ComboZoom.setLeft(p.BUTTAGGI.left() + p.BUTTAGGI.width());
  p.Combo1.setLeft(p.ComboZoom.left() + p.ComboZoom.width());
}

void FixedHooks::ShowMessage(sperlinw::FormPrint& dialog, sperlinw::DialogMessage message, const std::string& text) {
  using sperlinw::DialogMessage;
  switch (message) {
    case DialogMessage::NoCopies:
      // FORMERRO is shown and enabled but does not take the focus.
      formErro_.Show();
      formErro_.setEnabled(true);
      break;
    case DialogMessage::Help:
    case DialogMessage::WrongRange: {
      // Help and WrongRange differ only in which window is chosen.
      MessageWindow& window = message == DialogMessage::Help ? formHelp_ : formErroPagi_;
      window.setEnabled(true);
      window.Show();
      window.SetFocus();
      break;
    }
    case DialogMessage::Problem: {
      // The window is loaded before its visibility and caption are read. SetText then resizes it
      // to the joined text; for example, a visible "A" plus "B" gives "A\nB".
      formErroValori_.Load();
      // A report still on screen (an earlier printer of the same run) keeps its lines.
      const std::string before = formErroValori_.visible() ? formErroValori_.Label1.caption() : std::string();
      formErroValori_.SetText(before.empty() ? text : before + "\n" + text);
      formErroValori_.setEnabled(true);
      formErroValori_.Show();
      formErroValori_.SetFocus();
      break;
    }
  }
  // Every case reaches this line, so the dialog stays disabled until the window's OK calls
  // backToDialog.
  dialog.setEnabled(false);
}

}  // namespace sperlint
