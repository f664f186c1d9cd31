#include "sperlint/Design.h"

#include "sperlint/FixedFileEngine.h"
#include "sperlint/FixedHooks.h"
#include "sperlint/MessageWindow.h"

namespace sperlint {

// The row's buttons and page boxes stand 30 twips above the window's top, 375 high; the
// layout sets their widths and lefts only.
const sperlinw::PreviewDesign kFormDisp = {
    9480,
    6795,
    {"Stampa", {}, "Stampare il documento", {30, -30, 435, 375}},
    {"Griglia", {}, "Griglia per facilitare il posizionamento degli oggetti sulla pagina ON/OFF", {435, -30, 435, 375}},
    {"", {}, "", {870, 0, 435, 375}, false},
    {"SX", {}, "", {1305, -30, 435, 375}},
    {"DX", {}, "", {2610, -30, 435, 375}},
    {"", {}, "", {3045, 0, 435, 375}, false},
    {"Exit", {}, "Uscita da Sperlinta", {3480, -30, 435, 375}},
    {"", {}, "", {3915, 0, 435, 375}, false},
    {"Aggiorna", {}, "Per aggiornare la visualizzazione con i nuovi dati creati da Quintrel", {4350, 0, 435, 360}},
    {"", {1740, -30, 435, 375}},
    {"", {2175, -30, 435, 375}},
    {"30", "50", "55", "60", "65", "70", "75", "80", "85", "90", "95", "100", "110", "120", "130", "140", "150", "200"},
    {"100", "98", "95", "90", "85", "80", "50"},
    "100",
    "95",
    nullptr,
    false,
    false,
    false,
};

constexpr sperlinw::Place Button(double left) { return {left, 5280, 892, 495}; }

const sperlinw::PrintDesign kFORMPRTR = {
    "FORMPRTR",
    "Quintrel  \\\\ selezione stampanti",
    4440,
    5775,
    kDesignFont,
    kDesignFontPoints,
    {"Stampa", {}, "", Button(0)},
    {"Aggiorna", {}, "", Button(885)},
    {"Reset", {}, "", Button(1770)},
    {"Annulla", {}, "", Button(2655)},
    {"Help", {}, "", Button(3540)},
    {"", {1600, 400, 400, 360}},
    {"", {2280, 400, 400, 360}},
    // The page boxes are named as the dialog shows them, after the label "Intervallo pagine:".
    "Intervallo pagine, prima casella",
    "Intervallo pagine, seconda casella",
    {"Stampante", {0, 720, 2295, 240}},
    {"Porta", {2520, 720, 975, 240}},
    {"Copie", {3600, 720, 735, 240}},
    {"Documento:", {120, 135, 1095, 250}},
    {"Fattura extra scheda", {1320, 135, 3135, 250}, "", 0, true},  // replaced at load
    {"Intervallo pagine:", {120, 400, 1455, 360}},
    false,
    false,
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
