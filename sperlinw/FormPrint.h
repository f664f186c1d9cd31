#pragma once
// FormPrint: the printer dialog. Up to nine printer rows with copies, a page range, and
// the print run: for every row with copies, in row order, that row's printer becomes the
// current printer and the engine prints the range once per copy, each copy its own job.
// Every way out of the dialog hands back to the preview window.
//
// Handlers and procedures are virtual members, so that a variant of the dialog can put its
// own forms in their place.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Controls.h"
#include "Window.h"

namespace engine {
class Engine;
}

namespace sperlinw {

class Program;

class FormPrint : public forms::Window {
 public:
  static constexpr int kRows = 9;
  explicit FormPrint(Program& program);
  ~FormPrint() override;

  // ---- Public procedures ----
  virtual void StampaDocumento();
  virtual void annulla();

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

 protected:
  // A variant of the dialog under its own window name.
  FormPrint(Program& program, const std::string& windowName);
  void designValues() override;
  void Form_Load() override;
  void Form_Unload() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

  virtual void BUTTPRNT_Click() { StampaDocumento(); }
  virtual void BUTAGGI_Click();
  virtual void BUTTRESE_Click();
  virtual void BUTTANNU_Click();
  virtual void BUTTHELP_Click();
  virtual void PRTCOPY_KeyPress(int Index, int& KeyAscii);
  virtual void PRTUPDW_Change(int Index);

  // Fills the rows from the printer collection. False when the listing ended the program
  // (a printer without a device name).
  virtual bool ElencaStampanti();
  virtual void AbilitaRighe();
  virtual void StampaSuStampanti();
  virtual void SelezionaStampante(const std::string& deviceName);
  virtual void StampaCopie(int copies);
  virtual void AzzeraContatori();
  virtual void ErroreIntervallo();
  // The report of a run without copies: here the dialog disabled, a message box, the
  // dialog shown again.
  virtual void NessunaCopia();
  // A wrong value in a box or a printer failure, told to the user: here a message box.
  virtual void Segnala(const std::string& text);

  // Reads every copies box into copies_. False, after a message that names the row, when
  // a box holds no whole number from 0 to kMaxCopies.
  bool LeggiCopie();
  // A page box read as a number, brought to the nearest whole number. None, after a
  // message that names the box, when it holds no number or one beyond 16 bits.
  std::optional<std::int16_t> LeggiPagina(const forms::TextBox& box);
  // The name of a page box in a message, as the dialog shows the box: here its tooltip.
  virtual std::string NomeCasellaPagina(const forms::TextBox& box) const;
  // The hand-back: the dialog hidden, the preview window made visible, enabled and focused.
  void RestituisciAnteprima();

  engine::Engine& E();
  Program& program_;

 private:
  void bindHandlers();
  std::array<int, kRows> copies_{};
};

// The most copies that one row prints in a run.
inline constexpr int kMaxCopies = 32767;

}  // namespace sperlinw
