/*
 * Turns sperlinw's FormPrint into sperlint's printer dialog. The constructor lays out the labels,
 * the page-range boxes and a row of five text-caption buttons, and Form_Load adds the document
 * name after the base listing. Help and each error report open a message window held by the
 * sperlint Program and disable the dialog; that window's OK then shows, enables and focuses the
 * dialog again.
 */
#include "FORMPRTR.h"

#include <QIcon>

#include "Codepage.h"
#include "Engine.h"
#include "FixedProgram.h"
#include "FormDisp.h"
#include "MessageWindows.h"

namespace sperlint {

FORMPRTR::FORMPRTR(sperlinw::Program& program)
    : FormPrint(program, "FORMPRTR"),
      Label7(*this, widget(), "Label7"),
      LABLTIPODOCU(*this, widget(), "LABLTIPODOCU"),
      Label8(*this, widget(), "Label8") {
  setCaption("Quintrel  \\\\ selezione stampanti");
  setClientSize(4440, 5775);
  setFont(kDesignFont, kDesignFontPoints);
  Label7.move(120, 135, 1095, 250);
  Label7.setCaption("Documento:");
  LABLTIPODOCU.move(1320, 135, 3135, 250);
  LABLTIPODOCU.setMenuBackground();
  LABLTIPODOCU.setText("Fattura extra scheda");  // replaced at load
  Label8.move(120, 400, 1455, 360);
  Label8.setCaption("Intervallo pagine:");
  BOXDALPAG.move(1600, 400, 400, 360);
  BOXALLPAG.move(2280, 400, 400, 360);
  for (forms::TextBox* box : {&BOXDALPAG, &BOXALLPAG}) box->setToolTip("");
  Label1.setLeft(0);
  Label4.setLeft(2520);
  Label3.setLeft(3600);

  struct Button {
    forms::CommandButton& button;
    const char* caption;
  };
  const Button buttons[] = {
      {BUTTPRNT, "Stampa"}, {BUTAGGI, "Aggiorna"}, {BUTTRESE, "Reset"}, {BUTTANNU, "Annulla"}, {BUTTHELP, "Help"},
  };
  // The buttons are 892 twips wide on columns 885 apart, so neighbours overlap by 7 twips; the
  // last one spans 3540 to 4432, inside the 4440-twip client width.
  const double lefts[] = {0, 885, 1770, 2655, 3540};
  for (int k = 0; k < 5; ++k) {
    buttons[k].button.move(lefts[k], 5280, 892, 495);
    buttons[k].button.setPicture(QIcon());
    buttons[k].button.setCaption(buttons[k].caption);
    buttons[k].button.setToolTip("");
  }
}

Program& FORMPRTR::sperlint() { return static_cast<Program&>(program_); }

void FORMPRTR::Form_Load() {
  FormPrint::Form_Load();  // rows listed and enabled, range 1 to NumPagine
  setKeyPreview(false);    // no keyboard handling
  if (!loaded()) return;   // the listing ended the program
  // NomeFile is read from the preview and converted from the host code page to UTF-8 for display.
  LABLTIPODOCU.setText(codepage::HostToUtf8(sperlint().formDisp().NomeFile));
}

// The dialog stays disabled until FORMHELP's OK calls the Program's backToDialog.
void FORMPRTR::BUTTHELP_Click() {
  MessageWindow& help = sperlint().FORMHELP();
  help.setEnabled(true);
  help.Show();
  help.SetFocus();
  setEnabled(false);
}

void FORMPRTR::NessunaCopia() {
  MessageWindow& error = sperlint().FORMERRO();
  error.Show();
  error.setEnabled(true);
  setEnabled(false);
}

void FORMPRTR::ErroreIntervallo() {
  MessageWindow& error = sperlint().FormErroPagi();
  error.setEnabled(true);
  error.Show();
  error.SetFocus();
  setEnabled(false);
}

std::string FORMPRTR::NomeCasellaPagina(const forms::TextBox& box) const {
  // Any box other than BOXDALPAG counts as the second one: BOXALLPAG gives "Intervallo pagine,
  // seconda casella".
  return std::string("Intervallo pagine, ") + (&box == &BOXDALPAG ? "prima casella" : "seconda casella");
}

void FORMPRTR::Segnala(const std::string& text) {
  MessageWindow& report = sperlint().FormErroValori();
  // Loaded before its visibility and caption are read.
  report.Load();
  // A report still on screen (an earlier printer of the same run) keeps its lines.
  const std::string before = report.visible() ? report.Label1.caption() : std::string();
  // A visible report "A" and the text "B" give "A\nB"; otherwise the text stands alone. The
  // caption is set on Label1 directly rather than through SetText, so the window is not resized to
  // fit the text.
  report.Label1.setCaption(before.empty() ? text : before + "\n" + text);
  report.setEnabled(true);
  report.Show();
  report.SetFocus();
  setEnabled(false);
}

}  // namespace sperlint
