/*
 * Runs the print preview window, which is also the program's start window. The constructor places
 * each control from the PreviewDesign in twips and wires its events. Form_Load sets the print
 * scale and zoom, takes the command-line file, goes to page 1 and draws it. Every page move goes
 * through MostraPagina: the engine changes page, AggiornaPagina refreshes the page boxes and
 * buttons, then StampaDoc redraws. The scroll bars move Picture1Box inside Frame1 by offsetting
 * its left and top. The program's hooks decide page-box typing, clicks on the page, the grid
 * switch and the button row.
 */
#include "sperlinw/FormDisp.h"

#include <string_view>

#include "engine/Engine.h"
#include "platform/codepage/Codepage.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Services.h"
#include "platform/forms/Twips.h"
#include "sperlinw/FormAiuto.h"
#include "sperlinw/FormPrint.h"
#include "sperlinw/PreviewHooks.h"
#include "sperlinw/Program.h"
#include "sperlinw/scrollmouse.h"

namespace sperlinw {
namespace {

// Shown until NomeDocumento finds a FILE record; kNamedCaption is then followed by the document
// name.
constexpr const char* kDesignCaption = "Quintrel \\\\ Anteprima di stampa";
constexpr const char* kNamedCaption = "Quintrel \\\\ Anteprima di Stampa \\ ";
// Returned by CommandLineFile for a blank argument text or a lone double quote.
constexpr const char* kDefaultFile = "C:\\quintrlw\\temp\\sperlinw.tqw";

// Linear search by exact text; -1 when the item is not in the list.
int indexOf(const forms::ComboBox& list, const std::string& item) {
  for (int i = 0; i < list.listCount(); ++i) {
    if (list.list(i) == item) return i;
  }
  return -1;
}

}  // namespace

// Members are built in the header's order, so Frame2 exists before StatusBar1 and Frame1 are
// placed in its container, and Frame1 exists before Picture1Box. Reordering those declarations
// would hand an unbuilt container to a control.
FormDisp::FormDisp(Program& program, const PreviewDesign& design)
    : Window("FormDisp"),
      BUTTPRNT(*this, widget(), "BUTTPRNT"),
      BUTTGRIG(*this, widget(), "BUTTGRIG"),
      BUTTPRIMPAGI(*this, widget(), "BUTTPRIMPAGI"),
      BUTTPAGSX(*this, widget(), "BUTTPAGSX"),
      BOXPAGNUM(*this, widget(), "BOXPAGNUM"),
      BOXPAGMAX(*this, widget(), "BOXPAGMAX"),
      BUTTPAGDX(*this, widget(), "BUTTPAGDX"),
      BUTTULTIPAGI(*this, widget(), "BUTTULTIPAGI"),
      BUTTEXIT(*this, widget(), "BUTTEXIT"),
      BUTTHELP(*this, widget(), "BUTTHELP"),
      BUTTAGGI(*this, widget(), "BUTTAGGI"),
      ComboZoom(*this, widget(), "ComboZoom"),
      Combo1(*this, widget(), "Combo1"),
      Frame2(*this, widget(), "Frame2"),
      StatusBar1(*this, Frame2.container(), "StatusBar1"),
      Frame1(*this, Frame2.container(), "Frame1"),
      Picture1Box(*this, Frame1.container(), "Picture1"),
      Scroll(*this, widget(), "Scroll", forms::ScrollBar::Orientation::Horizontal),
      Vscroll1(*this, widget(), "Vscroll1", forms::ScrollBar::Orientation::Vertical),
      Text1(*this, widget(), "Text1"),
      StatusBar2(*this, widget(), "StatusBar2"),
      Picture1Surface(forms::twipsPerPixelX()),
      Picture2Box(forms::twipsPerPixelX()),
      Label1Box(forms::twipsPerPixelX()),
      program_(program),
      design_(design) {
  setCaption(kDesignCaption);
  setClientSize(design.clientWidth, design.clientHeight);

  ApplyDesign(BUTTPRNT, design.BUTTPRNT);
  ApplyDesign(BUTTGRIG, design.BUTTGRIG);
  ApplyDesign(BUTTPRIMPAGI, design.BUTTPRIMPAGI);
  ApplyDesign(BUTTPAGSX, design.BUTTPAGSX);
  ApplyDesign(BUTTPAGDX, design.BUTTPAGDX);
  ApplyDesign(BUTTULTIPAGI, design.BUTTULTIPAGI);
  ApplyDesign(BUTTEXIT, design.BUTTEXIT);
  ApplyDesign(BUTTHELP, design.BUTTHELP);
  ApplyDesign(BUTTAGGI, design.BUTTAGGI);
  BOXPAGNUM.setAlignment(forms::TextBox::Align::Right);
  ApplyDesign(BOXPAGNUM, design.BOXPAGNUM);
  ApplyDesign(BOXPAGMAX, design.BOXPAGMAX);

  for (const char* item : design.ComboZoomItems) ComboZoom.addItem(item);
  ComboZoom.setToolTip("% di scala per la stampa");
  ComboZoom.move(4785, 0, 975, 315);
  for (const char* item : design.Combo1Items) Combo1.addItem(item);
  Combo1.setToolTip("Percentuale di Zoom della pagina corrente a video");
  Combo1.move(5760, 0, 1095, 315);

  // Frame2 measures 10260 by 5485 twips, and Frame1 sits 120,240 inside it at 10010 by 5135.
  Frame2.move(0, 360, 10635 - 375, 6795 - 1310);
  Frame1.move(120, 240, Frame2.width() - 250, Frame2.height() - 350);
  StatusBar1.move(Frame1.left(), Frame1.top(), Frame1.width(), 285);  // behind the viewport
  // Starts with zero size; the surface's resize callback below gives the box the surface's size in
  // twips.
  Picture1Box.move(0, -120, 0, 0);
  // The box paints whatever image the surface holds at paint time.
  Picture1Box.setImageSource([this] { return &Picture1Surface.image(); });
  Picture1Surface.setOnResized([this](QSize) {
    Picture1Box.setWidth(Picture1Surface.WidthTwips());
    Picture1Box.setHeight(Picture1Surface.HeightTwips());
  });

  // With a small and large change of 1, the keyboard moves this bar by 50 in Form_KeyDown.
  Scroll.setRange(0, 20000);
  Scroll.setSmallChange(1);
  Scroll.setLargeChange(1);
  Scroll.move(0, 6795 - 940, 10635 - 375, 255);
  // spostaSu and spostaGiu move this bar in steps of 1000 within 0..16000.
  Vscroll1.setRange(0, 16000);
  Vscroll1.setSmallChange(100);
  Vscroll1.setLargeChange(2000);
  Vscroll1.move(10635 - 380, 360, 255, 6795 - 1300);
  Text1.move(6900, 0, 700, 315);

  StatusBar2.setDockedBottom(true);
  StatusBar2.move(0, design.clientHeight - 285, design.clientWidth, 285);  // docked along the bottom
  StatusBar2.setPanelText("1234");

  // Fitted once here and again after every layout in DisponiControlli.
  AdattaCaselle();
  bindHandlers();
}

FormDisp::~FormDisp() = default;

// Both onChange and onScroll move the page, so dragging a thumb shifts the page as it goes, not
// only on release.
void FormDisp::bindHandlers() {
  BOXPAGNUM.onKeyPress = [this](int& c) { BOXPAGNUM_KeyPress(c); };
  BUTTAGGI.onClick = [this] { BUTTAGGI_Click(); };
  BUTTPRNT.onClick = [this] { BUTTPRNT_Click(); };
  BUTTHELP.onClick = [this] { BUTTHELP_Click(); };
  BUTTPAGSX.onClick = [this] { PagSu(); };
  BUTTPAGDX.onClick = [this] { PagGiu(); };
  BUTTPRIMPAGI.onClick = [this] { PagPrima(); };
  BUTTULTIPAGI.onClick = [this] { PagUltima(); };
  BUTTEXIT.onClick = [this] { Esci(); };
  BUTTGRIG.onClick = [this] { BUTTGRIG_Click(); };
  Picture1Box.onMouseDown = [this](int b, int s, double x, double y) { Picture1_MouseDown(b, s, x, y); };
  Combo1.onClick = [this] { Combo1_Click(); };
  Combo1.onScroll = [this] { Combo1_Click(); };  // Combo1_Scroll
  ComboZoom.onClick = [this] { ComboZoom_Click(); };
  Scroll.onChange = [this] { SpostaOrizzontale(); };  // Scroll_Change and Scroll_Scroll
  Scroll.onScroll = [this] { SpostaOrizzontale(); };
  Vscroll1.onChange = [this] { SpostaVerticale(); };  // Vscroll1_Change and Vscroll1_Scroll
  Vscroll1.onScroll = [this] { SpostaVerticale(); };
}

engine::Engine& FormDisp::E() { return program_.engine(); }

// Example: the text ` "C:\a b.tqw" ` is trimmed to `"C:\a b.tqw"`, and substr(1, size - 2) gives
// `C:\a b.tqw`. The last character is dropped whether or not it is a quote, so `"abc` gives `ab`.
// text is never empty here, because first is not npos.
std::string FormDisp::CommandLineFile(const std::string& argumentText) {
  const std::size_t first = argumentText.find_first_not_of(' ');
  if (first == std::string::npos) return kDefaultFile;
  const std::size_t last = argumentText.find_last_not_of(' ');
  const std::string text = argumentText.substr(first, last - first + 1);
  if (text[0] == '"') {
    if (text.size() < 2) return kDefaultFile;  // a lone double quote names no file
    return text.substr(1, text.size() - 2);
  }
  return text;
}

void FormDisp::designValues() {
  BOXPAGNUM.setText("1");
  Text1.setText("");
}

// The file name is in place before the engine first goes to a page. The layout runs before the
// first drawing, and NomeDocumento runs after GoToPage because it reads the loaded records.
void FormDisp::Form_Load() {
  engine::Engine& e = E();
  setKeyPreview(design_.keyPreview);
  e.SetPrintScale(1);
  ComboZoom.setListIndex(indexOf(ComboZoom, design_.startPrintScale));  // its handler: ScalaStampa
  if (design_.commandLine) SetCmdfile(CommandLineFile(program_.argumentText()));
  Scroll.setVisible(true);
  // The wide-screen zoom is picked only when the design has one and the screen is 15360 twips
  // wide.
  const bool wide = design_.wideScreenZoom != nullptr && forms::screenWidthTwips() == 15360;
  Combo1.setListIndex(indexOf(Combo1, wide ? design_.wideScreenZoom : design_.startZoom));
  Form_Resize();
  Picture2Box.SetAutoSize(true);
  e.GoToPage(1);
  AggiornaPagina();
  NomeDocumento();
  e.CalcRatio();
  StampaDoc();
  Show();
  // The wheel is hooked only after the window is shown, and only when the design asks for it.
  if (design_.wheelHook) scrollmouse::HookWheel(*this);
}

// Closing the preview ends the whole program.
void FormDisp::Form_Unload() {
  scrollmouse::UnhookWheel();
  Hide();
  forms::EndProgram();
}

// The enabling pass runs first, so a button that takes the focus is already enabled when the
// second pass hands the focus over.
void FormDisp::AggiornaPagina() {
  const engine::Engine& e = E();
  BOXPAGNUM.setText(std::to_string(e.PagCorrente));
  BOXPAGMAX.setText(std::to_string(e.NumPagine));
  const bool back = e.PagCorrente != 1;
  const bool forward = e.PagCorrente != e.NumPagine;
  // Each page button enabled or not, and the button of the other direction, which takes its
  // focus when it is disabled with the focus: the platform would move the focus on to the
  // next control, "Exit", where the next Enter ends the program. With the other one disabled
  // too (a one-page document), the page box takes it.
  const struct {
    forms::CommandButton& button;
    bool enabled;
    forms::CommandButton& other;
    bool otherEnabled;
  } buttons[] = {{BUTTPRIMPAGI, back, BUTTULTIPAGI, forward},
                 {BUTTPAGSX, back, BUTTPAGDX, forward},
                 {BUTTPAGDX, forward, BUTTPAGSX, back},
                 {BUTTULTIPAGI, forward, BUTTPRIMPAGI, back}};
  for (const auto& b : buttons) {
    if (b.enabled) b.button.setEnabled(true);
  }
  for (const auto& b : buttons) {
    if (b.enabled) continue;
    if (b.button.hasFocus()) {
      if (b.otherEnabled && b.other.visible())
        b.other.SetFocus();
      else
        BOXPAGNUM.SetFocus();
    }
    b.button.setEnabled(false);
  }
}

// Acts only when the record at index 1 has the FILE keyword; otherwise NomeFile and the caption
// stay as they were. NomeFile keeps its 8-bit host text, and only the caption gets the UTF-8
// conversion.
void FormDisp::NomeDocumento() {
  const std::string& first = E().Righe[1];
  if (engine::Field(first, engine::Keyword) != engine::kFileKeyword) return;
  NomeFile = std::string(engine::Field(first, engine::FileRecord::Title));
  setCaption(kNamedCaption + codepage::HostToUtf8(NomeFile));
}

// Draws the current page in the engine's current ModoStampa, then repaints the box.
void FormDisp::StampaDoc() {
  engine::Engine& e = E();
  e.StampaDoc(e.ModoStampa);
  Picture1Box.refresh();
}

void FormDisp::MostraPagina(std::int16_t page) {
  E().GoToPage(page);
  AggiornaPagina();
  StampaDoc();
  Show();
}

// PagSu does nothing on page 1, and PagGiu does nothing on the last page. PagPrima and PagUltima
// redraw even when that page is already shown.
void FormDisp::PagSu() {
  if (E().PagCorrente > 1) MostraPagina(static_cast<std::int16_t>(E().PagCorrente - 1));
}

void FormDisp::PagGiu() {
  if (E().PagCorrente < E().NumPagine) MostraPagina(static_cast<std::int16_t>(E().PagCorrente + 1));
}

void FormDisp::PagPrima() { MostraPagina(1); }

void FormDisp::PagUltima() { MostraPagina(E().NumPagine); }

void FormDisp::Esci() { Unload(); }

// KeyAscii is passed by reference, so the hook can change or cancel the typed key.
void FormDisp::BOXPAGNUM_KeyPress(int& KeyAscii) { program_.hooks().PageBoxKeyPress(*this, KeyAscii); }

// Same steps as a page change, plus NomeDocumento, so the caption follows a changed FILE record.
void FormDisp::BUTTAGGI_Click() {
  E().RefreshPage();
  AggiornaPagina();
  NomeDocumento();
  StampaDoc();
  Show();
}

// Showing the dialog can end the program, since its printer listing does so when a printer has no
// device name. In that case neither window is touched. Otherwise the preview stays disabled until
// the dialog hands back.
void FormDisp::BUTTPRNT_Click() {
  FormPrint& dialog = program_.formPrint();
  dialog.Show();
  if (forms::programEnded()) return;
  dialog.setEnabled(true);
  setEnabled(false);
}

// A program without a help window (the fixed-file program) has nothing to open.
void FormDisp::BUTTHELP_Click() {
  if (program_.hasFormAiuto()) program_.formAiuto().Show();
}

// Right moves only while value + 50 < 19997, so the bar stops at 19996 at most. Left moves only
// while value - 50 > 0, so a value of 30 does not move. Ctrl+PageUp runs PagSu and then PagPrima
// and ends on page 1; Ctrl+PageDown likewise ends on the last page. KeyCode is set to 0 for every
// key, handled or not.
void FormDisp::Form_KeyDown(int& KeyCode, int Shift) {
  using namespace forms::vk;
  if (KeyCode == F3) BUTTPRNT_Click();
  if (KeyCode == F1) BUTTHELP_Click();
  if (KeyCode == Escape) Esci();
  if (KeyCode == Up) spostaSu();
  if (KeyCode == Down) spostaGiu();
  if (KeyCode == Right && Scroll.enabled() && Scroll.value() + 50 < 19997) {
    Scroll.setValue(Scroll.value() + 50);
    SpostaOrizzontale();
  }
  if (KeyCode == Left && Scroll.enabled() && Scroll.value() - 50 > 0) {
    Scroll.setValue(Scroll.value() - 50);
    SpostaOrizzontale();
  }
  if (KeyCode == Prior) PagSu();
  if (KeyCode == Next) PagGiu();
  if (KeyCode == Prior && Shift == forms::CtrlMask) PagPrima();
  if (KeyCode == Next && Shift == forms::CtrlMask) PagUltima();
  KeyCode = 0;
}

// Example: 2500 becomes 1500. Any value up to 999 becomes 0 without a direct call to
// SpostaVerticale.
void FormDisp::spostaSu() {
  if (Vscroll1.value() > 999) {
    Vscroll1.setValue(Vscroll1.value() - 1000);
    SpostaVerticale();
  } else {
    Vscroll1.setValue(0);
  }
}

// Example: 14000 becomes 15000. From 14999 up, the value is set to 15999 without a direct call to
// SpostaVerticale.
void FormDisp::spostaGiu() {
  if (Vscroll1.value() < 14999) {
    Vscroll1.setValue(Vscroll1.value() + 1000);
    SpostaVerticale();
  } else {
    Vscroll1.setValue(15999);
  }
}

// left = 150 - value: a value of 0 puts the page at 150 twips, and 1000 puts it at -850, shifting
// it left inside Frame1.
void FormDisp::SpostaOrizzontale() { Picture1Box.setLeft(150 - Scroll.value()); }

// Text1 shows the scroll value, but each layout hides it.
void FormDisp::SpostaVerticale() {
  Picture1Box.setTop(150 - Vscroll1.value());
  Text1.setText(std::to_string(Vscroll1.value()));
}

void FormDisp::MouseWheel(std::int32_t fwKeys, const std::string& Direzione, std::int32_t xPos, std::int32_t yPos) {
  (void)fwKeys;
  (void)xPos;
  (void)yPos;
  // Only the directions "Su" and "Giù" act; the keys and the position are ignored.
  if (Direzione == "Su") spostaSu();
  if (Direzione == "Giù") spostaGiu();
}

void FormDisp::Combo1_Click() {
  // Recomputes the ratio after a new zoom choice, then redraws the current page.
  E().CalcRatio();
  StampaDoc();
}

void FormDisp::Picture1_MouseDown(int Button, int Shift, double X, double Y) {
  (void)Shift;
  (void)X;
  (void)Y;
  program_.hooks().PageMouseDown(*this, Button);
}

void FormDisp::ComboZoom_Click() {
  // The combo text is a percentage: "75" gives a print scale of 0.75. Text that is not a number
  // leaves the scale unchanged.
  const std::optional<double> v = engine::ToNumber(ComboZoom.text());
  if (v) E().SetPrintScale(*v / 100.0);
}

void FormDisp::BUTTGRIG_Click() {
  // The hook returns the new grid state. The engine reads it as "S" or "N" through PrintGriglia,
  // and the redraw then shows it.
  SetPrintGriglia(program_.hooks().SwitchGrid(*this) ? "S" : "N");
  StampaDoc();
}

void FormDisp::Form_Resize() {
  // Guards the subtractions in DisponiControlli: at a height of 1200, H - 1300 would be negative.
  if (width() > 2500 && height() > 2500) DisponiControlli();
}

void FormDisp::DisponiControlli() {
  const double W = width();
  const double H = height();
  // The horizontal bar is enabled only when the page is wider than the window.
  Scroll.setTop(H - Scroll.height() - StatusBar2.height() - 400);
  Scroll.setVisible(true);
  Scroll.setEnabled(false);
  Scroll.setWidth(W - 375);
  if (Picture1Box.width() > W) Scroll.setEnabled(true);

  // Example: with W = 12000, Vscroll1 starts at 12000 - 255 - 125 = 11620, and Frame2 gets a width
  // of 12000 - 255 - 120 = 11625.
  Vscroll1.setLeft(W - Vscroll1.width() - 125);
  Vscroll1.setHeight(H - 1300);
  Frame2.setHeight(Vscroll1.height() - 10);
  Frame2.setWidth(W - Vscroll1.width() - 120);
  Frame1.setHeight(Frame2.height() - 350);
  Frame1.setWidth(Frame2.width() - 250);
  program_.hooks().DisponiRiga(*this);
  AdattaCaselle();
  Text1.setVisible(false);
}

// A page-number width of 4 gives "9999". With no font in the design, the family is empty and the
// window's own point size is used.
void FormDisp::AdattaCaselle() {
  // The largest page number the loader takes: as many nines as the separator's page columns.
  const std::string widest(static_cast<size_t>(engine::PageSeparator::PageNumber.width), '9');
  const std::string family = design_.pageBoxFont != nullptr ? design_.pageBoxFont : "";
  const double points = design_.pageBoxFont != nullptr ? design_.pageBoxPoints : widget()->font().pointSizeF();
  for (forms::TextBox* box : {&BOXPAGNUM, &BOXPAGMAX}) box->fitFont(widest, family, points);
}

}  // namespace sperlinw
