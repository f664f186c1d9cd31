#pragma once
// FORMPRTR: the printer dialog of sperlint. FormPrint's rows, copies, page range and print
// run, with the document name in a box of its own, text-caption buttons, no keyboard
// handling (the copies boxes take any typing), "Annulla" that only hides it, and its
// reports in small message windows instead of message boxes: FORMERRO (no copies),
// FormErroPagi (wrong page range), FormErroValori (a box that holds no number, a printer
// that failed) and its help in FORMHELP.
#include "FormPrint.h"

namespace sperlint {

class Program;

class FORMPRTR : public sperlinw::FormPrint {
 public:
  // program: the sperlint Program (reached as such only once it is made).
  explicit FORMPRTR(sperlinw::Program& program);

  forms::Label Label7;
  forms::TextBox LABLTIPODOCU;
  forms::Label Label8;

 protected:
  void Form_Load() override;
  void BUTTANNU_Click() override { annulla(); }
  void BUTTHELP_Click() override;
  void PRTCOPY_KeyPress(int Index, int& KeyAscii) override {
    (void)Index;
    (void)KeyAscii;
  }
  void ErroreIntervallo() override;
  void NessunaCopia() override;
  void Segnala(const std::string& text) override;
  // The dialog shows its page boxes after the label "Intervallo pagine:", without tooltips.
  std::string NomeCasellaPagina(const forms::TextBox& box) const override;

 private:
  Program& sperlint();
};

}  // namespace sperlint
