#include "FormPrint.h"


#include "Engine.h"
#include "FormAiuto.h"
#include "FormDisp.h"
#include "Keys.h"
#include "Pictures.h"
#include "Printers.h"
#include "Program.h"
#include "Services.h"

namespace sperlinw {
namespace {

constexpr int kFirstRowTop = 960;
constexpr int kRowStep = 480;
constexpr int kRowHeight = 375;

}  // namespace

FormPrint::FormPrint(Program& program) : FormPrint(program, "FormPrint") {}

FormPrint::FormPrint(Program& program, const std::string& windowName)
    : Window(windowName),
      BUTTPRNT(*this, widget(), "BUTTPRNT"),
      BUTAGGI(*this, widget(), "BUTAGGI"),
      BUTTRESE(*this, widget(), "BUTTRESE"),
      BUTTANNU(*this, widget(), "BUTTANNU"),
      BUTTHELP(*this, widget(), "BUTTHELP"),
      BOXDALPAG(*this, widget(), "BOXDALPAG"),
      BOXALLPAG(*this, widget(), "BOXALLPAG"),
      Label1(*this, widget(), "Label1"),
      Label4(*this, widget(), "Label4"),
      Label3(*this, widget(), "Label3"),
      program_(program) {
  setCaption("Quintrel  \\\\ selezione stampanti");
  setClientSize(4530, 5280);

  struct StripButton {
    forms::CommandButton& button;
    forms::ButtonPicture picture;
    const char* toolTip;
  };
  const StripButton strip[] = {
      {BUTTPRNT, forms::ButtonPicture::Printer, "Stampa"}, {BUTAGGI, forms::ButtonPicture::Refresh, "Aggiorna"},
      {BUTTRESE, forms::ButtonPicture::Reset, "Reset"},    {BUTTANNU, forms::ButtonPicture::Exit, "Esci"},
      {BUTTHELP, forms::ButtonPicture::Help, "Aiuto"},
  };
  for (int k = 0; k < 5; ++k) {
    strip[k].button.move(435 * k, 0, 435, 375);
    strip[k].button.setPicture(forms::buttonPicture(strip[k].picture));
    strip[k].button.setToolTip(strip[k].toolTip);
  }
  BOXDALPAG.move(2655, 0, 400, 360);
  BOXDALPAG.setAlignment(forms::TextBox::Align::Right);
  BOXDALPAG.setToolTip("Inizio intervallo");
  BOXALLPAG.move(3255, 0, 400, 360);
  BOXALLPAG.setAlignment(forms::TextBox::Align::Right);
  BOXALLPAG.setToolTip("Fine intervallo");

  Label1.move(0, 720, 2295, 240);
  Label1.setCaption("Stampante");
  Label4.move(2400, 720, 975, 240);
  Label4.setCaption("Porta");
  Label3.move(3480, 720, 735, 240);
  Label3.setCaption("Copie");

  for (int r = 0; r < kRows; ++r) {
    const std::string n = "(" + std::to_string(r) + ")";
    const double top = kFirstRowTop + kRowStep * r;
    PRTNAME[r] = std::make_unique<forms::TextBox>(*this, widget(), "PRTNAME" + n);
    PRTNAME[r]->move(0, top, 2295, kRowHeight);
    PRTNAME[r]->setLocked(true);
    PRTPORT[r] = std::make_unique<forms::TextBox>(*this, widget(), "PRTPORT" + n);
    PRTPORT[r]->move(2400, top, 975, kRowHeight);
    PRTPORT[r]->setLocked(true);
    PRTCOPY[r] = std::make_unique<forms::TextBox>(*this, widget(), "PRTCOPY" + n);
    PRTCOPY[r]->move(3480, top, 735, kRowHeight);
    PRTCOPY[r]->setAlignment(r <= 3 ? forms::TextBox::Align::Center : forms::TextBox::Align::Left);
    PRTUPDW[r] = std::make_unique<forms::UpDown>(*this, widget(), "PRTUPDW" + n);
    PRTUPDW[r]->move(4200, top, 240, kRowHeight);
    PRTUPDW[r]->setRange(0, 100);
    PRTUPDW[r]->setIncrement(1);
  }
  bindHandlers();
}

FormPrint::~FormPrint() = default;

void FormPrint::bindHandlers() {
  BUTTPRNT.onClick = [this] { BUTTPRNT_Click(); };
  BUTAGGI.onClick = [this] { BUTAGGI_Click(); };
  BUTTRESE.onClick = [this] { BUTTRESE_Click(); };
  BUTTANNU.onClick = [this] { BUTTANNU_Click(); };
  BUTTHELP.onClick = [this] { BUTTHELP_Click(); };
  for (int r = 0; r < kRows; ++r) {
    PRTCOPY[r]->onKeyPress = [this, r](int& c) { PRTCOPY_KeyPress(r, c); };
    PRTUPDW[r]->onChange = [this, r] { PRTUPDW_Change(r); };
  }
}

engine::Engine& FormPrint::E() { return program_.engine(); }

void FormPrint::designValues() {
  for (int r = 0; r < kRows; ++r) {
    PRTNAME[r]->setText("");
    PRTPORT[r]->setText("");
    PRTCOPY[r]->setText("0");
  }
  for (int r = 0; r < kRows; ++r) PRTUPDW[r]->setValue(0);
  BOXDALPAG.setText("");
  BOXALLPAG.setText("");
}

void FormPrint::Form_Load() {
  setKeyPreview(true);
  if (!ElencaStampanti()) return;
  AbilitaRighe();
  BOXDALPAG.setText("1");
  BOXALLPAG.setText(std::to_string(E().NumPagine));
}

bool FormPrint::ElencaStampanti() {
  for (int r = 0; r < kRows; ++r) {
    PRTNAME[r]->setText("");
    PRTPORT[r]->setText("");
  }
  std::string last;
  int next = 0;
  for (const printing::Printer& printer : printing::printers()) {
    if (printer.deviceName.empty()) {
      forms::MsgBox("Non sono presenti stampanti di sistema", "Controllo stampanti");
      Unload();
      forms::EndProgram();
      return false;
    }
    if (printer.deviceName != last && next < kRows) {
      PRTNAME[next]->setText(printer.deviceName);
      PRTPORT[next]->setText(printer.port);
      PRTCOPY[next]->setText("0");
      last = printer.deviceName;
      ++next;
    }
  }
  return true;
}

void FormPrint::AbilitaRighe() {
  for (int r = 0; r < kRows; ++r) {
    const bool hasPrinter = !PRTNAME[r]->text().empty();
    PRTCOPY[r]->setEnabled(hasPrinter);
    PRTUPDW[r]->setEnabled(hasPrinter);
    PRTCOPY[r]->setText("0");
  }
}

void FormPrint::BUTAGGI_Click() {
  if (!ElencaStampanti()) return;
  AbilitaRighe();
}

void FormPrint::PRTCOPY_KeyPress(int Index, int& KeyAscii) {
  (void)Index;
  if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != forms::vk::Back) {
    KeyAscii = 0;
    forms::Beep();
  }
}

void FormPrint::PRTUPDW_Change(int Index) {
  (void)Index;
  for (int r = 0; r < kRows; ++r) PRTCOPY[r]->setText(std::to_string(PRTUPDW[r]->value()));
}

void FormPrint::BUTTRESE_Click() {
  for (int r = 0; r < kRows; ++r) PRTCOPY[r]->setText("0");
  AzzeraContatori();
}

void FormPrint::AzzeraContatori() {
  for (int r = 0; r < kRows; ++r) PRTUPDW[r]->setValue(0);
}

void FormPrint::Form_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode == forms::vk::F3) StampaDocumento();
  if (KeyCode == forms::vk::Escape) annulla();
  KeyCode = 0;
}

bool FormPrint::LeggiCopie() {
  for (int r = 0; r < kRows; ++r) {
    const std::string text = PRTCOPY[r]->text();
    const bool digits = !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
    const long value = digits ? std::stol(text) : -1;
    if (value < 0 || value > kMaxCopies) {
      const std::string printer = PRTNAME[r]->text();
      Segnala("Numero di copie non valido nella riga " + std::to_string(r + 1) +
                    (printer.empty() ? std::string() : " (" + printer + ")") + ": \"" + text +
                    "\". Inserire un numero intero da 0 a " + std::to_string(kMaxCopies) + ".");
      return false;
    }
    copies_[r] = static_cast<int>(value);
  }
  return true;
}

std::optional<std::int16_t> FormPrint::LeggiPagina(const forms::TextBox& box) {
  const std::string text = box.text();
  if (const std::optional<std::int16_t> page = engine::ToInt16(text)) return page;
  Segnala(NomeCasellaPagina(box) + ": \"" + text + "\" non è un numero di pagina.");
  return std::nullopt;
}

std::string FormPrint::NomeCasellaPagina(const forms::TextBox& box) const {
  return &box == &BOXDALPAG ? "Inizio intervallo" : "Fine intervallo";
}

void FormPrint::StampaDocumento() {
  engine::Engine& e = E();
  if (!LeggiCopie()) {
    annulla();
    return;
  }
  bool any = false;
  for (int c : copies_) any = any || c != 0;
  if (!any) {
    NessunaCopia();
    annulla();
    return;
  }
  const std::optional<std::int16_t> da = LeggiPagina(BOXDALPAG);
  const std::optional<std::int16_t> a = da ? LeggiPagina(BOXALLPAG) : std::nullopt;
  if (!da || !a) {
    annulla();
    return;
  }
  e.SetPrintRange(*da, *a);
  if (!e.RangeFits()) {
    ErroreIntervallo();
    annulla();
    return;
  }
  {
    const forms::BusyCursor busy;  // the run holds the window until its last job
    StampaSuStampanti();
  }
  annulla();
}

void FormPrint::StampaSuStampanti() {
  for (int r = 0; r < kRows; ++r) {
    if (copies_[r] == 0) continue;
    SelezionaStampante(PRTNAME[r]->text());
    StampaCopie(copies_[r]);
  }
}

void FormPrint::SelezionaStampante(const std::string& deviceName) {
  for (const printing::Printer& printer : printing::printers()) {
    if (printer.deviceName == deviceName) printing::setCurrentPrinter(printer.deviceName);
  }
}

void FormPrint::StampaCopie(int copies) {
  engine::Engine& e = E();
  for (int counter = copies; counter != 0; --counter) {
    if (!e.PrintRange()) {
      // A printer that fails takes no more copies; the next rows are still served.
      Segnala("Stampa non riuscita. " + e.PrintError());
      return;
    }
  }
}

void FormPrint::ErroreIntervallo() { forms::MsgBox("Controllare l'intervallo pagine selezionato"); }

void FormPrint::NessunaCopia() {
  setEnabled(false);
  forms::MsgBox("ATTENZIONE!!! Non è stata inserita nessuna selezione di stampa");
  Show();
}

void FormPrint::Segnala(const std::string& text) { forms::MsgBox(text); }

void FormPrint::RestituisciAnteprima() {
  Hide();
  FormDisp& preview = program_.formDisp();
  preview.Show();
  preview.setEnabled(true);
  preview.SetFocus();
}

void FormPrint::annulla() { RestituisciAnteprima(); }

void FormPrint::Form_Unload() { RestituisciAnteprima(); }

// Hidden, the preview back, unloaded: the unload hands back to the preview (Form_Unload).
void FormPrint::BUTTANNU_Click() { Unload(); }

void FormPrint::BUTTHELP_Click() {
  if (!program_.hasFormAiuto()) return;  // a program without a help window
  FormAiuto& help = program_.formAiuto();
  help.Load();
  help.setEnabled(true);
  help.Show();
  help.SetFocus();
}

}  // namespace sperlinw
