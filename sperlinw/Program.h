#pragma once
// A print program: the engine, its printer, the windows and the hooks, made in the order in
// which they need each other. The windows reach each other through it.
//
// Both print programs are this class, each made from its ProgramDesign: the design tables
// of its windows, whether it has the help window, its engine and its hooks. sperlinw's is
// Design(); sperlint's is in its folder.
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"

namespace sperlinw {

class FormDisp;
class FormPrint;
class FormAiuto;
class PreviewHooks;
struct PreviewDesign;
struct PrintDesign;
class Program;

struct ProgramDesign {
  const PreviewDesign* formDisp;
  const PrintDesign* formPrint;
  bool formAiuto;  // the program has the help window
  std::unique_ptr<engine::Engine> (*engine)(engine::PreviewWindow& window, engine::PrinterDevice& printer);
  // The hooks, made once the windows and the engine are.
  std::function<std::unique_ptr<PreviewHooks>(Program&)> hooks;
};

// sperlinw's: its tables, the help window, the engine as it stands and PreviewHooks' own forms.
ProgramDesign Design();

class Program {
 public:
  // argumentText: the command line after the program name, as one text. printer: the
  // printer target the engine prints on; null means the QPrinter target on the current
  // printer.
  explicit Program(std::string argumentText, engine::PrinterDevice* printer = nullptr);
  Program(std::string argumentText, const ProgramDesign& design, engine::PrinterDevice* printer = nullptr);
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
  // The help window; only a program made with one has it: ask hasFormAiuto() first.
  FormAiuto& formAiuto() { return *formAiuto_; }
  bool hasFormAiuto() const { return formAiuto_ != nullptr; }
  PreviewHooks& hooks() { return *hooks_; }

 private:
  std::string argumentText_;
  std::unique_ptr<engine::PrinterDevice> ownPrinter_;
  engine::PrinterDevice* printer_;
  std::unique_ptr<FormDisp> formDisp_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<FormPrint> formPrint_;
  std::unique_ptr<FormAiuto> formAiuto_;
  std::unique_ptr<PreviewHooks> hooks_;
};

// The program's title, which message boxes show when they name none.
inline constexpr const char* kProgramTitle = "Sperlint";

}  // namespace sperlinw
