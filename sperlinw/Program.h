#pragma once
// The sperlinw program: the engine, its printer and the three windows, made in the order
// in which they need each other. The windows reach each other through it.
#include <memory>
#include <string>

#include "Engine.h"

namespace sperlinw {

class FormDisp;
class FormPrint;
class FormAiuto;

class Program {
 public:
  // argumentText: the command line after the program name, as one text. printer: the
  // printer target the engine prints on; null means the QPrinter target on the current
  // printer.
  explicit Program(std::string argumentText, engine::PrinterDevice* printer = nullptr);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The program's start: FormDisp is loaded, and its load shows it.
  void start();

  const std::string& argumentText() const { return argumentText_; }
  engine::Engine& engine() { return *engine_; }
  engine::PrinterDevice& printer() { return *printer_; }
  FormDisp& formDisp() { return *formDisp_; }
  FormPrint& formPrint() { return *formPrint_; }
  FormAiuto& formAiuto() { return *formAiuto_; }

 private:
  std::string argumentText_;
  std::unique_ptr<engine::PrinterDevice> ownPrinter_;
  engine::PrinterDevice* printer_;
  std::unique_ptr<FormDisp> formDisp_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<FormPrint> formPrint_;
  std::unique_ptr<FormAiuto> formAiuto_;
};

// The program's title, which message boxes show when they name none.
inline constexpr const char* kProgramTitle = "Sperlint";

}  // namespace sperlinw
