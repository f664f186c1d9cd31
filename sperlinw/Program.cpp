/*
 * Builds sperlinw's ProgramDesign and assembles a Program from any design. The printer, windows,
 * engine and hooks are made in the order in which each needs the ones before it, and the
 * destructor takes them apart in a fixed order.
 */
#include "sperlinw/Program.h"

#include "platform/forms/Services.h"
#include "platform/printing/PrinterTarget.h"
#include "sperlinw/FormAiuto.h"
#include "sperlinw/FormDisp.h"
#include "sperlinw/FormPrint.h"
#include "sperlinw/PreviewDesign.h"
#include "sperlinw/PreviewHooks.h"

namespace sperlinw {

ProgramDesign Design() {
  return {
      &kFormDisp,
      &kFormPrint,
      true,
      [](engine::PreviewWindow& w, engine::PrinterDevice& d) { return std::make_unique<engine::Engine>(w, d); },
      [](Program&) { return std::make_unique<PreviewHooks>(); },
  };
}

Program::Program(std::string argumentText, engine::PrinterDevice* printer)
    : Program(std::move(argumentText), Design(), printer) {}

Program::Program(std::string argumentText, const ProgramDesign& design, engine::PrinterDevice* printer)
    : argumentText_(std::move(argumentText)) {
  // When no printer is given, the program makes its own target and keeps it in ownPrinter_, so
  // printer_ is never null.
  if (printer == nullptr) {
    ownPrinter_ = std::make_unique<printing::PrinterTarget>();
    printer = ownPrinter_.get();
  }
  printer_ = printer;
  forms::setProgramTitle(kProgramTitle);
  formDisp_ = std::make_unique<FormDisp>(*this, *design.formDisp);
  // The engine needs FormDisp as its preview window, so FormDisp is made first; the hooks come
  // last because their factory receives the whole Program.
  engine_ = design.engine(*formDisp_, *printer_);
  formPrint_ = std::make_unique<FormPrint>(*this, *design.formPrint);
  if (design.formAiuto) formAiuto_ = std::make_unique<FormAiuto>(*this);
  hooks_ = design.hooks(*this);
}

Program::~Program() {
  // The hooks (and the windows they may own) first, then the windows, and the engine
  // before FormDisp, which lends it its controls.
  hooks_.reset();
  formAiuto_.reset();
  formPrint_.reset();
  engine_.reset();
  formDisp_.reset();
}

void Program::start() { formDisp_->Load(); }

}  // namespace sperlinw
