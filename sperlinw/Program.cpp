#include "Program.h"

#include "FormAiuto.h"
#include "FormDisp.h"
#include "FormPrint.h"
#include "PrinterTarget.h"
#include "Services.h"

namespace sperlinw {

Program::Program(std::string argumentText, engine::PrinterDevice* printer)
    : argumentText_(std::move(argumentText)) {
  if (printer == nullptr) {
    ownPrinter_ = std::make_unique<printing::PrinterTarget>();
    printer = ownPrinter_.get();
  }
  printer_ = printer;
  forms::setProgramTitle(kProgramTitle);
  formDisp_ = std::make_unique<FormDisp>(*this);
  engine_ = std::make_unique<engine::Engine>(*formDisp_, *printer_);
  formPrint_ = std::make_unique<FormPrint>(*this);
  formAiuto_ = std::make_unique<FormAiuto>(*this);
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
