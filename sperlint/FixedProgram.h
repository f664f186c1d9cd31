#pragma once
// The sperlint program: sperlinw's program with the forms of the fixed-file program in
// place (FormDisp, the engine, FORMPRTR) and no help window, plus the message windows of
// the printer dialog. It reads no command line.
#include <memory>

#include "MessageWindows.h"
#include "Program.h"

namespace sperlint {

class FORMPRTR;

class Program : public sperlinw::Program {
 public:
  // printer: the printer target the engine prints on; null means the QPrinter target on
  // the current printer.
  explicit Program(engine::PrinterDevice* printer = nullptr);
  ~Program() override;

  FORMPRTR& formPrtr();
  MessageWindow& FORMHELP() { return formHelp_; }
  MessageWindow& FORMERRO() { return formErro_; }
  MessageWindow& FormErroPagi() { return formErroPagi_; }
  MessageWindow& FormErroValori() { return formErroValori_; }

 private:
  // "OK" of a message window: the printer dialog made visible, enabled and focused.
  void backToDialog();

  MessageWindow formHelp_;
  MessageWindow formErro_;
  MessageWindow formErroPagi_;
  MessageWindow formErroValori_;
};

}  // namespace sperlint
