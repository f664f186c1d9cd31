/*
 * Runs the printer dialog. It builds nine rows of printer name, port, copies box and up-down at
 * fixed twip places, fills them from the printer collection on load, and offers the range 1 to
 * NumPagine. A print run reads every copies box, then the two page boxes, then has the engine
 * check the range. For each row with copies, in row order, it makes that row's printer current and
 * prints the range once per copy. Every ending of StampaDocumento, success or not, calls annulla,
 * which hands back to the preview window.
 */
#include "sperlinw/FormPrint.h"

#include <QWidget>

#include "engine/Engine.h"
#include "platform/codepage/Codepage.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Services.h"
#include "platform/printing/Printers.h"
#include "sperlinw/FormDisp.h"
#include "sperlinw/PreviewHooks.h"
#include "sperlinw/Program.h"

namespace sperlinw {
namespace {

// Row r has its top at 960 + 480·r, so row 8 sits at 4800. A height of 375 leaves a 105-twip gap
// between rows.
constexpr int kFirstRowTop = 960;
constexpr int kRowStep = 480;
constexpr int kRowHeight = 375;

}  // namespace

FormPrint::FormPrint(Program& program, const PrintDesign& design)
    : Window(design.windowName),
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
      Label7(*this, widget(), "Label7"),
      LABLTIPODOCU(*this, widget(), "LABLTIPODOCU"),
      Label8(*this, widget(), "Label8"),
      program_(program),
      design_(design) {
  setCaption(design.caption);
  setClientSize(design.clientWidth, design.clientHeight);

  ApplyDesign(BUTTPRNT, design.BUTTPRNT);
  ApplyDesign(BUTAGGI, design.BUTAGGI);
  ApplyDesign(BUTTRESE, design.BUTTRESE);
  ApplyDesign(BUTTANNU, design.BUTTANNU);
  ApplyDesign(BUTTHELP, design.BUTTHELP);
  BOXDALPAG.setAlignment(forms::TextBox::Align::Right);
  ApplyDesign(BOXDALPAG, design.BOXDALPAG);
  BOXALLPAG.setAlignment(forms::TextBox::Align::Right);
  ApplyDesign(BOXALLPAG, design.BOXALLPAG);
  ApplyDesign(Label1, design.Label1);
  ApplyDesign(Label4, design.Label4);
  ApplyDesign(Label3, design.Label3);
  ApplyDesign(Label7, design.Label7);
  ApplyDesign(LABLTIPODOCU, design.LABLTIPODOCU);
  ApplyDesign(Label8, design.Label8);

  for (int r = 0; r < kRows; ++r) {
    // The row suffix gives control names such as "PRTCOPY(3)".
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
    // Copies text is centred in rows 0 to 3 and left-aligned in rows 4 to 8.
    PRTCOPY[r]->setAlignment(r <= 3 ? forms::TextBox::Align::Center : forms::TextBox::Align::Left);
    PRTUPDW[r] = std::make_unique<forms::UpDown>(*this, widget(), "PRTUPDW" + n);
    PRTUPDW[r]->move(4200, top, 240, kRowHeight);
    // The up-down reaches only 100, while typed copies go up to kMaxCopies.
    PRTUPDW[r]->setRange(0, 100);
    PRTUPDW[r]->setIncrement(1);
  }
  QWidget::setTabOrder(PRTUPDW[kRows - 1]->widget(), LABLTIPODOCU.widget());  // the document box last
  // The design's font is set only when it names one.
  if (design.font != nullptr) setFont(design.font, design.fontPoints);
  bindHandlers();
}

FormPrint::~FormPrint() = default;

void FormPrint::bindHandlers() {
  BUTTPRNT.onClick = [this] { StampaDocumento(); };  // BUTTPRNT_Click
  BUTAGGI.onClick = [this] { BUTAGGI_Click(); };
  BUTTRESE.onClick = [this] { BUTTRESE_Click(); };
  BUTTANNU.onClick = [this] { BUTTANNU_Click(); };
  BUTTHELP.onClick = [this] { program_.hooks().ShowMessage(*this, DialogMessage::Help, ""); };  // BUTTHELP_Click
  for (int r = 0; r < kRows; ++r) {
    // r is captured by value, so each row's handler keeps its own index.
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
  setKeyPreview(design_.keyboard);
  // False means the program has already been ended, so nothing else is set.
  if (!ElencaStampanti()) return;
  AbilitaRighe();
  BOXDALPAG.setText("1");
  BOXALLPAG.setText(std::to_string(E().NumPagine));
  // The document name is converted from host 8-bit text, and only when the design has the box.
  if (design_.LABLTIPODOCU.exists) LABLTIPODOCU.setText(codepage::HostToUtf8(program_.formDisp().NomeFile));
}

// A device name is compared only with the last one placed, so a repeat straight after it is
// skipped, but a later repeat takes a new row. Printers past the ninth row are dropped. A printer
// with an empty device name, at any place in the collection, ends the program even when rows were
// already filled.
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

// Rows left without a name are disabled. Every copies box goes back to "0", while the up-down
// values stay as they were.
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
  if (!design_.keyboard) return;  // the box takes any typing
  // Only digits and Backspace pass, and every row follows the same rule; a rejected key is
  // cancelled with a beep.
  if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != forms::vk::Back) {
    KeyAscii = 0;
    forms::Beep();
  }
}

void FormPrint::PRTUPDW_Change(int Index) {
  (void)Index;
  // Rewrites every row's copies box from that row's own up-down, so a count typed in another row
  // is replaced.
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

// At most nine digits keeps std::stol within range. Examples: "40000" is over 32767 and is
// refused; "" and "-3" are refused as non-digits. The first bad row stops the read, and rows
// before it are already stored in copies_. The message numbers rows from 1.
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
  // The box is named in the message by the design's label for it.
  const char* name = &box == &BOXDALPAG ? design_.BOXDALPAGName : design_.BOXALLPAGName;
  Segnala(name + (": \"" + text + "\" non è un numero di pagina."));
  return std::nullopt;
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
    program_.hooks().ShowMessage(*this, DialogMessage::NoCopies,
                                 "ATTENZIONE!!! Non è stata inserita nessuna selezione di stampa");
    annulla();
    return;
  }
  const std::optional<std::int16_t> da = LeggiPagina(BOXDALPAG);
  // The second box is read only when the first one parsed, so at most one message is shown.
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
    // The cursor is restored when this scope ends, before the hand-back.
    const forms::BusyCursor busy;  // the run holds the window until its last job
    StampaSuStampanti();
  }
  annulla();
}

void FormPrint::StampaSuStampanti() {
  for (int r = 0; r < kRows; ++r) {
    // Rows with 0 copies are skipped, and the remaining rows print in order.
    if (copies_[r] == 0) continue;
    SelezionaStampante(PRTNAME[r]->text());
    StampaCopie(copies_[r]);
  }
}

void FormPrint::SelezionaStampante(const std::string& deviceName) {
  // When no device name matches, the current printer is left as it was.
  for (const printing::Printer& printer : printing::printers()) {
    if (printer.deviceName == deviceName) printing::setCurrentPrinter(printer.deviceName);
  }
}

void FormPrint::StampaCopie(int copies) {
  engine::Engine& e = E();
  // copies is above 0 here: rows with 0 are skipped, and LeggiCopie refuses negative counts.
  for (int counter = copies; counter != 0; --counter) {
    if (!e.PrintRange()) {
      // A printer that fails takes no more copies; the next rows are still served.
      Segnala("Stampa non riuscita. " + e.PrintError());
      return;
    }
  }
}

void FormPrint::ErroreIntervallo() {
  program_.hooks().ShowMessage(*this, DialogMessage::WrongRange, "Controllare l'intervallo pagine selezionato");
}

void FormPrint::Segnala(const std::string& text) { program_.hooks().ShowMessage(*this, DialogMessage::Problem, text); }

// The preview was disabled by its print button, so it is enabled again before it takes the focus.
void FormPrint::RestituisciAnteprima() {
  Hide();
  FormDisp& preview = program_.formDisp();
  preview.Show();
  preview.setEnabled(true);
  preview.SetFocus();
}

void FormPrint::annulla() { RestituisciAnteprima(); }

// Closing the dialog by any way that unloads it still hands back to the preview.
void FormPrint::Form_Unload() { RestituisciAnteprima(); }

// "Esci" hides the dialog, hands back to the preview and unloads the dialog (Form_Unload);
// "Annulla" only hides it and hands back.
void FormPrint::BUTTANNU_Click() {
  // What the exit button does comes from the design's exitUnloads flag.
  if (design_.exitUnloads)
    Unload();
  else
    annulla();
}

}  // namespace sperlinw
