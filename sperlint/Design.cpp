#include "sperlint/Design.h"

#include "sperlint/FixedFileEngine.h"
#include "sperlint/FixedHooks.h"
#include "sperlint/MessageWindow.h"

namespace sperlint {

// The row's buttons and page boxes stand 30 twips above the window's top, 375 high; the
// layout sets their widths and lefts only.
const sperlinw::PreviewDesign kFormDisp = {
    .clientWidth = 9480,
    .clientHeight = 6795,
    .BUTTPRNT = {"Stampa", {}, "Stampare il documento", {30, -30, 435, 375}},
    .BUTTGRIG = {"Griglia",
                 {},
                 "Griglia per facilitare il posizionamento degli oggetti sulla pagina ON/OFF",
                 {435, -30, 435, 375}},
    .BUTTPRIMPAGI = {"", {}, "", {870, 0, 435, 375}, false},
    .BUTTPAGSX = {"SX", {}, "", {1305, -30, 435, 375}},
    .BUTTPAGDX = {"DX", {}, "", {2610, -30, 435, 375}},
    .BUTTULTIPAGI = {"", {}, "", {3045, 0, 435, 375}, false},
    .BUTTEXIT = {"Exit", {}, "Uscita da Sperlinta", {3480, -30, 435, 375}},
    .BUTTHELP = {"", {}, "", {3915, 0, 435, 375}, false},
    .BUTTAGGI = {"Aggiorna",
                 {},
                 "Per aggiornare la visualizzazione con i nuovi dati creati da Quintrel",
                 {4350, 0, 435, 360}},
    .BOXPAGNUM = {.text = "", .place = {1740, -30, 435, 375}},
    .BOXPAGMAX = {.text = "", .place = {2175, -30, 435, 375}},
    .Combo1Items = {"30", "50", "55", "60", "65", "70", "75", "80", "85", "90", "95", "100", "110", "120", "130", "140",
                    "150", "200"},
    .ComboZoomItems = {"100", "98", "95", "90", "85", "80", "50"},
    .startPrintScale = "100",
    .startZoom = "95",
    .wideScreenZoom = nullptr,  // "95" on every screen
    .keyPreview = false,        // no keyboard handling at all
    .commandLine = false,       // the engine reads its one fixed file
    .wheelHook = false,
    .pageBoxFont = kDesignFont,  // the page boxes in the dialog's design font
    .pageBoxPoints = kDesignFontPoints,
};

constexpr sperlinw::Place Button(double left) { return {left, 5280, 892, 495}; }

const sperlinw::PrintDesign kFORMPRTR = {
    .windowName = "FORMPRTR",
    .caption = "Quintrel  \\\\ selezione stampanti",
    .clientWidth = 4440,
    .clientHeight = 5775,
    .font = kDesignFont,
    .fontPoints = kDesignFontPoints,
    .BUTTPRNT = {"Stampa", {}, "", Button(0)},
    .BUTAGGI = {"Aggiorna", {}, "", Button(885)},
    .BUTTRESE = {"Reset", {}, "", Button(1770)},
    .BUTTANNU = {"Annulla", {}, "", Button(2655)},
    .BUTTHELP = {"Help", {}, "", Button(3540)},
    .BOXDALPAG = {.text = "", .place = {1600, 400, 400, 360}},
    .BOXALLPAG = {.text = "", .place = {2280, 400, 400, 360}},
    // The page boxes are named as the dialog shows them, after the label "Intervallo pagine:".
    .BOXDALPAGName = "Intervallo pagine, prima casella",
    .BOXALLPAGName = "Intervallo pagine, seconda casella",
    .Label1 = {.text = "Stampante", .place = {0, 720, 2295, 240}},
    .Label4 = {.text = "Porta", .place = {2520, 720, 975, 240}},
    .Label3 = {.text = "Copie", .place = {3600, 720, 735, 240}},
    .Label7 = {.text = "Documento:", .place = {120, 135, 1095, 250}},
    // Its text is replaced by the document name at load.
    .LABLTIPODOCU = {.text = "Fattura extra scheda", .place = {1320, 135, 3135, 250}, .menuBackground = true},
    .Label8 = {.text = "Intervallo pagine:", .place = {120, 400, 1455, 360}},
    .keyboard = false,
    .exitUnloads = false,
};

sperlinw::ProgramDesign Design() {
  return {
      &kFormDisp,
      &kFORMPRTR,
      false,
      [](engine::PreviewWindow& w, engine::PrinterDevice& d) -> std::unique_ptr<engine::Engine> {
        return std::make_unique<FixedFileEngine>(w, d);
      },
      [](sperlinw::Program& p) -> std::unique_ptr<sperlinw::PreviewHooks> { return std::make_unique<FixedHooks>(p); },
  };
}

}  // namespace sperlint
