#include "FixedProgram.h"

#include "FORMPRTR.h"
#include "FixedFileEngine.h"
#include "FixedFormDisp.h"

namespace sperlint {
Program::Program(engine::PrinterDevice* printer)
    : sperlinw::Program(
          "", printer,
          Forms{
              [](sperlinw::Program& p) { return std::make_unique<FormDisp>(p); },
              [](sperlinw::FormDisp& w, engine::PrinterDevice& d) { return std::make_unique<FixedFileEngine>(w, d); },
              [](sperlinw::Program& p) { return std::make_unique<FORMPRTR>(p); },
              {},  // no help window
          }),
      formHelp_(MessageWindow::kFORMHELP, [this] { backToDialog(); }),
      formErro_(MessageWindow::kFORMERRO, [this] { backToDialog(); }),
      formErroPagi_(MessageWindow::kFormErroPagi, [this] { backToDialog(); }),
      formErroValori_(MessageWindow::kFormErroValori, [this] { backToDialog(); }) {
  // The message windows belong to the dialog and to the preview: each stays above both,
  // with the focus, while it is shown (the hand-back to the preview raises the preview).
  for (MessageWindow* message : {&formHelp_, &formErro_, &formErroPagi_, &formErroValori_}) {
    message->belongTo(formPrint());
    message->belongTo(formDisp());
  }
}

Program::~Program() = default;

FORMPRTR& Program::formPrtr() { return static_cast<FORMPRTR&>(formPrint()); }

void Program::backToDialog() {
  sperlinw::FormPrint& dialog = formPrint();
  dialog.Show();
  dialog.setEnabled(true);
  dialog.SetFocus();
}

}  // namespace sperlint
