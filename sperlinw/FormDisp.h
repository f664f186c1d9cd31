#pragma once
// FormDisp: the preview window and the program's start window. It takes the print-command
// file from the command line, has the engine load and draw a page on its page surface,
// moves between pages, zooms, scrolls, switches the grid, and opens the printer dialog
// and the help window. It lends the engine its public variables and controls
// (engine::PreviewWindow).
//
// The window is built from a design table (PreviewDesign: captions, pictures, tooltips,
// lists, start scale and zoom, key preview, command line, wheel hook); the program's
// PreviewHooks decide page-box typing, clicks on the page, the grid switch and the button
// row of the layout.
#include <cstdint>
#include <string>

#include "engine/PreviewWindow.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Window.h"
#include "platform/forms/surface/QtLabels.h"
#include "platform/forms/surface/QtPageSurface.h"
#include "sperlinw/PreviewDesign.h"

namespace engine {
class Engine;
}

namespace sperlinw {

class Program;

class FormDisp final : public forms::Window, public engine::PreviewWindow {
 public:
  FormDisp(Program& program, const PreviewDesign& design);
  ~FormDisp() override;

  // The print-command file of an argument text: blanks around it removed; nothing left
  // gives "C:\quintrlw\temp\sperlinw.tqw"; a text that opens with a double quote loses its
  // first and its last character.
  static std::string CommandLineFile(const std::string& argumentText);

  // ---- Public variables ----
  std::string PrintGriglia() const override { return printGriglia_; }
  void SetPrintGriglia(const std::string& value) { printGriglia_ = value; }
  std::string NomeFile;  // document name, the 8-bit text of the FILE record
  std::string cmdfile() const override { return cmdfile_; }
  void SetCmdfile(const std::string& value) { cmdfile_ = value; }

  // ---- Public procedures ----
  void MouseWheel(std::int32_t fwKeys, const std::string& Direzione, std::int32_t xPos, std::int32_t yPos);
  void spostaSu();
  void spostaGiu();
  void PagSu();
  void PagGiu();
  void PagPrima();
  void PagUltima();
  void Esci();

  // Every page change: the engine goes to the page, then the page boxes and the drawing.
  void MostraPagina(std::int16_t page);
  // StampaDoc with ModoStampa, then the page surface shown anew.
  void StampaDoc();
  engine::Engine& E();  // the program's engine

  // ---- engine::PreviewWindow ----
  engine::PageSurface& Picture1() override { return Picture1Surface; }
  engine::PictureBox& Picture2() override { return Picture2Box; }
  engine::MeasuringLabel& Label1() override { return Label1Box; }
  engine::TextLabel& Label2() override { return Label2Box; }
  std::string Combo1Text() const override { return Combo1.text(); }
  void SetScrollEnabled(bool enabled) override { Scroll.setEnabled(enabled); }

  // ---- Controls (declared container first) ----
  forms::CommandButton BUTTPRNT;
  forms::CommandButton BUTTGRIG;
  forms::CommandButton BUTTPRIMPAGI;
  forms::CommandButton BUTTPAGSX;
  forms::TextBox BOXPAGNUM;
  forms::TextBox BOXPAGMAX;
  forms::CommandButton BUTTPAGDX;
  forms::CommandButton BUTTULTIPAGI;
  forms::CommandButton BUTTEXIT;
  forms::CommandButton BUTTHELP;
  forms::CommandButton BUTTAGGI;
  forms::ComboBox ComboZoom;
  forms::ComboBox Combo1;
  forms::Frame Frame2;
  forms::StatusBar StatusBar1;
  forms::Frame Frame1;
  forms::PictureBox Picture1Box;  // the picture box Picture1: shows Picture1Surface
  forms::ScrollBar Scroll;
  forms::ScrollBar Vscroll1;
  forms::TextBox Text1;
  forms::StatusBar StatusBar2;
  // The page surface of Picture1 and the hidden tools inside it.
  forms::QtPageSurface Picture1Surface;
  forms::QtPictureBox Picture2Box;
  forms::QtMeasuringLabel Label1Box;
  engine::CaptionLabel Label2Box;

 protected:
  void designValues() override;
  void Form_Load() override;
  void Form_Unload() override;
  void Form_Resize() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 private:
  void BOXPAGNUM_KeyPress(int& KeyAscii);
  void BUTTAGGI_Click();
  void BUTTPRNT_Click();
  void BUTTHELP_Click();
  void BUTTGRIG_Click();
  void Picture1_MouseDown(int Button, int Shift, double X, double Y);
  void Combo1_Click();
  void ComboZoom_Click();

  void AggiornaPagina();
  // The layout: scroll bars and frames, then the button row (the hooks' DisponiRiga).
  void DisponiControlli();
  void NomeDocumento();
  // The page boxes' font: the largest page number shows whole in each (after every layout).
  void AdattaCaselle();
  void SpostaOrizzontale();
  void SpostaVerticale();
  void bindHandlers();

  Program& program_;
  const PreviewDesign& design_;
  std::string printGriglia_;
  std::string cmdfile_;
};

}  // namespace sperlinw
