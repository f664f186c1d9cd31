/*
 * Holds sperlinw's design tables for the preview window and the printer dialog, and applies a
 * table entry to one control. The window code reads kFormDisp and kFormPrint and passes each
 * ButtonDesign or BoxDesign to the matching ApplyDesign overload. That overload moves the control
 * to its Place, then sets only the values the entry gives, so an empty string, a zero length or an
 * absent picture leaves the control as it is.
 */
#include "sperlinw/PreviewDesign.h"

namespace sperlinw {

using forms::ButtonPicture;

// The button row: eleven controls of 435 x 375 twips side by side, as the layout places them.
constexpr Place Row(int k) { return {435.0 * k, 0, 435, 375}; }

// Row(4) and Row(5) are kept for the two page boxes, so BUTTPAGDX starts at 435 x 6 = 2610 twips.
// Both start values and the wide-screen value are items of their lists, and BOXPAGNUM's length of
// 3 allows at most page 999 to be typed.
const PreviewDesign kFormDisp = {
    .clientWidth = 10635,
    .clientHeight = 6795,
    .BUTTPRNT = {"", ButtonPicture::Printer, "Stampare il documento", Row(0)},
    .BUTTGRIG = {"", ButtonPicture::Grid, "Griglia per facilitare il posizionamento degli oggetti sulla pagina ON/OFF",
                 Row(1)},
    .BUTTPRIMPAGI = {"", ButtonPicture::FirstPage, "Sposta alla prima pagina", Row(2)},
    .BUTTPAGSX = {"", ButtonPicture::PreviousPage, "", Row(3)},
    .BUTTPAGDX = {"", ButtonPicture::NextPage, "", Row(6)},
    .BUTTULTIPAGI = {"", ButtonPicture::LastPage, "Sposta all'ultima pagina", Row(7)},
    .BUTTEXIT = {"", ButtonPicture::Exit, "Uscita da Sperlinta", Row(8)},
    .BUTTHELP = {"", ButtonPicture::Help, "", Row(9)},
    .BUTTAGGI = {"", ButtonPicture::Refresh, "Per aggiornare la visualizzazione con i nuovi dati creati da Quintrel",
                 Row(10)},
    .BOXPAGNUM = {.text = "", .place = Row(4), .toolTip = "Pagina attuale", .maxLength = 3},
    .BOXPAGMAX =
        {.text = "", .place = Row(5), .toolTip = "Numero di pagine totali", .maxLength = 3, .menuBackground = true},
    .Combo1Items = {"30", "50", "55", "60", "65", "70", "75", "80", "85", "90", "95", "100", "110", "120", "130", "140",
                    "150"},
    .ComboZoomItems = {"100", "98", "95", "90", "85", "80", "50"},
    .startPrintScale = "95",
    .startZoom = "95",
    .wideScreenZoom = "120",
    .keyPreview = true,
    .commandLine = true,
    .wheelHook = true,
    .pageBoxFont = nullptr,
    .pageBoxPoints = 0,
};

// The button strip along the top: five pictures of 435 x 375 twips.
constexpr Place Strip(int k) { return {435.0 * k, 0, 435, 375}; }

// The page boxes sit to the right of the strip, which ends at 435 x 5 = 2175 twips. Label7,
// LABLTIPODOCU and Label8 are marked absent, so ApplyDesign makes them and then hides them.
const PrintDesign kFormPrint = {
    .windowName = "FormPrint",
    .caption = "Quintrel  \\\\ selezione stampanti",
    .clientWidth = 4530,
    .clientHeight = 5280,
    .font = nullptr,
    .fontPoints = 0,
    .BUTTPRNT = {"", ButtonPicture::Printer, "Stampa", Strip(0)},
    .BUTAGGI = {"", ButtonPicture::Refresh, "Aggiorna", Strip(1)},
    .BUTTRESE = {"", ButtonPicture::Reset, "Reset", Strip(2)},
    .BUTTANNU = {"", ButtonPicture::Exit, "Esci", Strip(3)},
    .BUTTHELP = {"", ButtonPicture::Help, "Aiuto", Strip(4)},
    .BOXDALPAG = {.text = "", .place = {2655, 0, 400, 360}, .toolTip = "Inizio intervallo"},
    .BOXALLPAG = {.text = "", .place = {3255, 0, 400, 360}, .toolTip = "Fine intervallo"},
    .BOXDALPAGName = "Inizio intervallo",
    .BOXALLPAGName = "Fine intervallo",
    .Label1 = {.text = "Stampante", .place = {0, 720, 2295, 240}},
    .Label4 = {.text = "Porta", .place = {2400, 720, 975, 240}},
    .Label3 = {.text = "Copie", .place = {3480, 720, 735, 240}},
    .Label7 = {.text = "", .place = {}, .exists = false},
    .LABLTIPODOCU = {.text = "", .place = {}, .exists = false},
    .Label8 = {.text = "", .place = {}, .exists = false},
    .keyboard = true,
    .exitUnloads = true,
};

// The control is moved first, then given its picture, caption and tooltip. caption and toolTip
// must point to a string, and an empty one keeps the control's current text.
void ApplyDesign(forms::CommandButton& button, const ButtonDesign& design) {
  button.move(design.place.left, design.place.top, design.place.width, design.place.height);
  if (design.picture) button.setPicture(forms::buttonPicture(*design.picture));
  if (*design.caption) button.setCaption(design.caption);
  if (*design.toolTip) button.setToolTip(design.toolTip);
  // Hiding comes last, so a control the window lacks still gets its full design and only stays out
  // of sight.
  if (!design.exists) button.setVisible(false);
}

void ApplyDesign(forms::TextBox& box, const BoxDesign& design) {
  box.move(design.place.left, design.place.top, design.place.width, design.place.height);
  // A limit of 0 sets none and leaves the box's own limit in place.
  if (design.maxLength > 0) box.setMaxLength(design.maxLength);
  if (design.menuBackground) box.setMenuBackground();
  if (*design.text) box.setText(design.text);
  if (*design.toolTip) box.setToolTip(design.toolTip);
  if (!design.exists) box.setVisible(false);
}

// A label takes only its place, text and presence; the toolTip, maxLength and menuBackground of
// its BoxDesign are not read.
void ApplyDesign(forms::Label& label, const BoxDesign& design) {
  label.move(design.place.left, design.place.top, design.place.width, design.place.height);
  if (*design.text) label.setCaption(design.text);
  if (!design.exists) label.setVisible(false);
}

}  // namespace sperlinw
