/*
 * Implements sperlinw's behaviour at the points where the shared preview window and printer dialog
 * call PreviewHooks: page entry, click zoom, the grid switch, the button-row layout and the
 * dialog's messages. Each member works on the window it is given, and reaches the engine or the
 * help window through it.
 */
#include "sperlinw/PreviewHooks.h"

#include "engine/Engine.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Services.h"
#include "sperlinw/FormAiuto.h"
#include "sperlinw/FormDisp.h"
#include "sperlinw/FormPrint.h"
#include "sperlinw/Program.h"

namespace sperlinw {

void PreviewHooks::PageBoxKeyPress(FormDisp& preview, int& KeyAscii) {
  forms::TextBox& box = preview.BOXPAGNUM;
  if (KeyAscii == forms::vk::Return) {
    if (box.text().empty()) box.setText("1");
    // Example: with NumPagine 12, "2.5" rounds half to even to page 2 and shows it, while "13" or
    // "0.4" (page 0) brings up the message and puts 1 back in the box.
    const std::optional<double> n = engine::ToNumber(box.text());
    // A pasted fraction below one half would round to page 0, which no page has.
    const int page = n ? engine::RoundHalfEven(*n) : 0;
    if (n && *n > 0 && *n <= preview.E().NumPagine && page >= 1) {
      preview.MostraPagina(static_cast<std::int16_t>(page));
    } else {
      forms::MsgBox("Il valore inserito è errato ");
      box.setText("1");
    }
    KeyAscii = 0;
  }
  // Any character other than a digit or Backspace reaches the box as 0, with a beep.
  if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != forms::vk::Back) {
    KeyAscii = 0;
    forms::Beep();
  }
}

void PreviewHooks::PageMouseDown(FormDisp& preview, int Button) {
  forms::ComboBox& zoom = preview.Combo1;
  // Example: at index 10 ("100") a left click picks 11 ("110") and a right click picks 9; at
  // either end of the list the step stops.
  if (Button == 1 && zoom.listIndex() < 16)  // 16: the last item of sperlinw's list
    zoom.setListIndex(zoom.listIndex() + 1);
  if (Button == 2 && zoom.listIndex() > 0) zoom.setListIndex(zoom.listIndex() - 1);
}

// A press turns the grid off when PrintGriglia gives "S", and on for any other value.
bool PreviewHooks::SwitchGrid(FormDisp& preview) { return preview.PrintGriglia() != "S"; }

void PreviewHooks::DisponiRiga(FormDisp& p) {
  forms::Control* row[] = {&p.BUTTPRNT,  &p.BUTTGRIG,     &p.BUTTPRIMPAGI, &p.BUTTPAGSX, &p.BOXPAGNUM, &p.BOXPAGMAX,
                           &p.BUTTPAGDX, &p.BUTTULTIPAGI, &p.BUTTEXIT,     &p.BUTTHELP,  &p.BUTTAGGI};
  for (forms::Control* c : row) {
    c->setWidth(435);
    c->setHeight(375);
  }
  p.BUTTPRNT.setLeft(0);
  // Each left is the previous control's right edge, so the order of row matters: BOXPAGNUM at k =
  // 4 lands at 1740, BUTTAGGI at 4350, and ComboZoom follows at 4785.
  for (int k = 1; k < 11; ++k) row[k]->setLeft(row[k - 1]->left() + row[k - 1]->width());
  p.BUTTAGGI.setTop(p.BUTTHELP.top());
  p.BUTTAGGI.setHeight(p.BUTTHELP.height());
  p.ComboZoom.setLeft(p.BUTTAGGI.left() + p.BUTTAGGI.width());
  p.Combo1.setLeft(p.ComboZoom.left() + p.ComboZoom.width());
}

void PreviewHooks::ShowMessage(FormPrint& dialog, DialogMessage message, const std::string& text) {
  switch (message) {
    case DialogMessage::Help: {
      Program& program = dialog.program();
      if (!program.hasFormAiuto()) return;  // a program without a help window
      FormAiuto& help = program.formAiuto();
      help.Load();
      help.setEnabled(true);
      help.Show();
      help.SetFocus();
      return;
    }
    case DialogMessage::NoCopies:
      // The dialog is disabled before the message box and shown again afterwards; it is not
      // re-enabled here.
      dialog.setEnabled(false);
      forms::MsgBox(text);
      dialog.Show();
      return;
    case DialogMessage::WrongRange:
    case DialogMessage::Problem:
      forms::MsgBox(text);
      return;
  }
}

}  // namespace sperlinw
