#include "sperlinw/PreviewDesign.h"

namespace sperlinw {

using forms::ButtonPicture;

// The button row: eleven controls of 435 x 375 twips side by side, as the layout places them.
constexpr Place Row(int k) { return {435.0 * k, 0, 435, 375}; }

const PreviewDesign kFormDisp = {
    10635,
    6795,
    {"", ButtonPicture::Printer, "Stampare il documento", Row(0)},
    {"", ButtonPicture::Grid, "Griglia per facilitare il posizionamento degli oggetti sulla pagina ON/OFF", Row(1)},
    {"", ButtonPicture::FirstPage, "Sposta alla prima pagina", Row(2)},
    {"", ButtonPicture::PreviousPage, "", Row(3)},
    {"", ButtonPicture::NextPage, "", Row(6)},
    {"", ButtonPicture::LastPage, "Sposta all'ultima pagina", Row(7)},
    {"", ButtonPicture::Exit, "Uscita da Sperlinta", Row(8)},
    {"", ButtonPicture::Help, "", Row(9)},
    {"", ButtonPicture::Refresh, "Per aggiornare la visualizzazione con i nuovi dati creati da Quintrel", Row(10)},
    {"", Row(4), "Pagina attuale", 3},
    {"", Row(5), "Numero di pagine totali", 3, true},
    {"30", "50", "55", "60", "65", "70", "75", "80", "85", "90", "95", "100", "110", "120", "130", "140", "150"},
    {"100", "98", "95", "90", "85", "80", "50"},
    "95",
    "95",
    "120",
    true,
    true,
    true,
};

// The button strip along the top: five pictures of 435 x 375 twips.
constexpr Place Strip(int k) { return {435.0 * k, 0, 435, 375}; }

const PrintDesign kFormPrint = {
    "FormPrint",
    "Quintrel  \\\\ selezione stampanti",
    4530,
    5280,
    nullptr,
    0,
    {"", ButtonPicture::Printer, "Stampa", Strip(0)},
    {"", ButtonPicture::Refresh, "Aggiorna", Strip(1)},
    {"", ButtonPicture::Reset, "Reset", Strip(2)},
    {"", ButtonPicture::Exit, "Esci", Strip(3)},
    {"", ButtonPicture::Help, "Aiuto", Strip(4)},
    {"", {2655, 0, 400, 360}, "Inizio intervallo"},
    {"", {3255, 0, 400, 360}, "Fine intervallo"},
    "Inizio intervallo",
    "Fine intervallo",
    {"Stampante", {0, 720, 2295, 240}},
    {"Porta", {2400, 720, 975, 240}},
    {"Copie", {3480, 720, 735, 240}},
    {"", {}, "", 0, false, false},
    {"", {}, "", 0, false, false},
    {"", {}, "", 0, false, false},
    true,
    true,
};

void ApplyDesign(forms::CommandButton& button, const ButtonDesign& design) {
  button.move(design.place.left, design.place.top, design.place.width, design.place.height);
  if (design.picture) button.setPicture(forms::buttonPicture(*design.picture));
  if (*design.caption) button.setCaption(design.caption);
  if (*design.toolTip) button.setToolTip(design.toolTip);
  if (!design.exists) button.setVisible(false);
}

void ApplyDesign(forms::TextBox& box, const BoxDesign& design) {
  box.move(design.place.left, design.place.top, design.place.width, design.place.height);
  if (design.maxLength > 0) box.setMaxLength(design.maxLength);
  if (design.menuBackground) box.setMenuBackground();
  if (*design.text) box.setText(design.text);
  if (*design.toolTip) box.setToolTip(design.toolTip);
  if (!design.exists) box.setVisible(false);
}

void ApplyDesign(forms::Label& label, const BoxDesign& design) {
  label.move(design.place.left, design.place.top, design.place.width, design.place.height);
  if (*design.text) label.setCaption(design.text);
  if (!design.exists) label.setVisible(false);
}

}  // namespace sperlinw
