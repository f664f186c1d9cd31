#include "Program.h"

#include "FormAiuto.h"
#include "FormDisp.h"
#include "FormPrint.h"
#include "PrinterTarget.h"
#include "Services.h"

namespace sperlinw {

Program::Forms Program::previewForms() {
  return {
      [](Program& p) { return std::make_unique<FormDisp>(p); },
      [](FormDisp& w, engine::PrinterDevice& d) { return std::make_unique<engine::Engine>(w, d); },
      [](Program& p) { return std::make_unique<FormPrint>(p); },
      [](Program& p) { return std::make_unique<FormAiuto>(p); },
  };
}

Program::Program(std::string argumentText, engine::PrinterDevice* printer)
    : Program(std::move(argumentText), printer, previewForms()) {}

Program::Program(std::string argumentText, engine::PrinterDevice* printer, const Forms& parts)
    : argumentText_(std::move(argumentText)) {
  if (printer == nullptr) {
    ownPrinter_ = std::make_unique<printing::PrinterTarget>();
    printer = ownPrinter_.get();
  }
  printer_ = printer;
  forms::setProgramTitle(kProgramTitle);
  formDisp_ = parts.formDisp(*this);
  engine_ = parts.engine(*formDisp_, *printer_);
  formPrint_ = parts.formPrint(*this);
  if (parts.formAiuto) formAiuto_ = parts.formAiuto(*this);
}

Program::~Program() {
  // The windows go before the engine that FormDisp lends its controls to.
  formAiuto_.reset();
  formPrint_.reset();
  engine_.reset();
  formDisp_.reset();
}

void Program::start() { formDisp_->Load(); }

}  // namespace sperlinw
