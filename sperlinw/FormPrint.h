#pragma once
// FormPrint: the printer dialog. Up to nine printer rows with copies, a page range, and
// the print run: for every row with copies, in row order, that row's printer becomes the
// current printer and the engine prints the range once per copy, each copy its own job.
// Every way out of the dialog hands back to the preview window.
//
// The dialog is built from a design table (PrintDesign: window name, captions, pictures,
// tooltips, places, the document box, keyboard handling, what its exit button does); the
// program's PreviewHooks show its messages and its help.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Window.h"
#include "sperlinw/PreviewDesign.h"

namespace engine {
class Engine;
}

namespace sperlinw {

class Program;

class FormPrint final : public forms::Window {
 public:
  static constexpr int kRows = 9;
  FormPrint(Program& program, const PrintDesign& design);
  ~FormPrint() override;

  // ---- Public procedures ----
  void StampaDocumento();
  void annulla();

  Program& program() { return program_; }

  // ---- Controls ----
  forms::CommandButton BUTTPRNT;
  forms::CommandButton BUTAGGI;
  forms::CommandButton BUTTRESE;
  forms::CommandButton BUTTANNU;
  forms::CommandButton BUTTHELP;
  forms::TextBox BOXDALPAG;
  forms::TextBox BOXALLPAG;
  forms::Label Label1;  // column headings: "Stampante", "Porta", "Copie"
  forms::Label Label4;
  forms::Label Label3;
  std::array<std::unique_ptr<forms::TextBox>, kRows> PRTNAME;
  std::array<std::unique_ptr<forms::TextBox>, kRows> PRTPORT;
  std::array<std::unique_ptr<forms::TextBox>, kRows> PRTCOPY;
  std::array<std::unique_ptr<forms::UpDown>, kRows> PRTUPDW;
  // The document name (sperlint's dialog; hidden where the design has none).
  forms::Label Label7;
  forms::TextBox LABLTIPODOCU;
  forms::Label Label8;

 protected:
  void designValues() override;
  void Form_Load() override;
  void Form_Unload() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 private:
  void BUTAGGI_Click();
  void BUTTRESE_Click();
  void BUTTANNU_Click();
  void PRTCOPY_KeyPress(int Index, int& KeyAscii);
  void PRTUPDW_Change(int Index);

  // Fills the rows from the printer collection. False when the listing ended the program
  // (a printer without a device name).
  bool ElencaStampanti();
  void AbilitaRighe();
  void StampaSuStampanti();
  void SelezionaStampante(const std::string& deviceName);
  void StampaCopie(int copies);
  void AzzeraContatori();
  void ErroreIntervallo();
  // A wrong value in a box or a printer failure, told to the user as the hooks show it.
  void Segnala(const std::string& text);

  // Reads every copies box into copies_. False, after a message that names the row, when
  // a box holds no whole number from 0 to kMaxCopies.
  bool LeggiCopie();
  // A page box read as a number, brought to the nearest whole number. None, after a
  // message that names the box as the design does, when it holds no number or one beyond
  // 16 bits.
  std::optional<std::int16_t> LeggiPagina(const forms::TextBox& box);
  // The hand-back: the dialog hidden, the preview window made visible, enabled and focused.
  void RestituisciAnteprima();
  void bindHandlers();
  engine::Engine& E();

  Program& program_;
  const PrintDesign& design_;
  std::array<int, kRows> copies_{};
};

// The most copies that one row prints in a run.
inline constexpr int kMaxCopies = 32767;

}  // namespace sperlinw
