#pragma once
// The sperlinw program: the engine, its printer and the three windows, made in the order
// in which they need each other. The windows reach each other through it.
//
// A variant of the program (the fixed-file program) derives from it and hands its own
// window and engine forms to the protected constructor; they are chosen once, here.
#include <functional>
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
  virtual ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The program's start: FormDisp is loaded, and its load shows it.
  void start();

  const std::string& argumentText() const { return argumentText_; }
  engine::Engine& engine() { return *engine_; }
  engine::PrinterDevice& printer() { return *printer_; }
  FormDisp& formDisp() { return *formDisp_; }
  FormPrint& formPrint() { return *formPrint_; }
  // The help window; only a program made with one has it: ask hasFormAiuto() first.
  FormAiuto& formAiuto() { return *formAiuto_; }
  bool hasFormAiuto() const { return formAiuto_ != nullptr; }

 protected:
  // The forms of a variant. Each maker gets the program (or the preview window and the
  // printer); formAiuto may be empty: the program then has no help window.
  struct Forms {
    std::function<std::unique_ptr<FormDisp>(Program&)> formDisp;
    std::function<std::unique_ptr<engine::Engine>(FormDisp&, engine::PrinterDevice&)> engine;
    std::function<std::unique_ptr<FormPrint>(Program&)> formPrint;
    std::function<std::unique_ptr<FormAiuto>(Program&)> formAiuto;
  };
  Program(std::string argumentText, engine::PrinterDevice* printer, const Forms& parts);

 private:
  static Forms previewForms();  // sperlinw's own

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
