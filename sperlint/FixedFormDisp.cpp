/*
 * Reduces sperlinw's preview window. The constructor hides three buttons, swaps their pictures for
 * text captions and tooltips, sets the row's tops and heights, and adds "200" to Combo1. The
 * overrides drop click zoom, switch the grid by reading the button's caption, and lay the button
 * row out in units of the window's width.
 */
#include "FixedFormDisp.h"

#include <QIcon>

namespace sperlint {
namespace {

constexpr const char* kGrid = "Griglia";
constexpr const char* kNoGrid = "No Griglia";

}  // namespace

FormDisp::FormDisp(sperlinw::Program& program) : sperlinw::FormDisp(program) {
  setClientSize(9480, 6795);
  // The first-page, last-page and help buttons are hidden, not removed.
  for (forms::CommandButton* b : {&BUTTPRIMPAGI, &BUTTULTIPAGI, &BUTTHELP}) b->setVisible(false);

  struct RowButton {
    forms::CommandButton& button;
    const char* caption;
    const char* toolTip;
  };
  const RowButton buttons[] = {
      {BUTTPRNT, "Stampa", "Stampare il documento"},
      {BUTTGRIG, kGrid, "Griglia per facilitare il posizionamento degli oggetti sulla pagina ON/OFF"},
      {BUTTPAGSX, "SX", ""},
      {BUTTPAGDX, "DX", ""},
      {BUTTEXIT, "Exit", "Uscita da Sperlinta"},
      {BUTTAGGI, "Aggiorna", "Per aggiornare la visualizzazione con i nuovi dati creati da Quintrel"},
  };
  for (const RowButton& b : buttons) {
    b.button.setPicture(QIcon());
    b.button.setCaption(b.caption);
    b.button.setToolTip(b.toolTip);
    // At -30 the buttons start 30 twips above the client area and reach down to 345.
    b.button.setTop(-30);
    b.button.setHeight(375);
  }
  // DisponiRiga later copies BUTTEXIT's top and height onto BUTTAGGI, which replaces these values.
  BUTTAGGI.setTop(0);
  BUTTAGGI.setHeight(360);
  BUTTPRNT.setLeft(30);
  for (forms::TextBox* box : {&BOXPAGNUM, &BOXPAGMAX}) {
    box->setMaxLength(0);
    box->setToolTip("");
    box->setTop(-30);
    box->setHeight(375);
  }
  BOXPAGMAX.setMenuBackground(false);
  Combo1.addItem("200");
}

// For the design width of 9480: (9480 - 125) / 7 = 1336.43 twips.
float FormDisp::RowUnit(double W) { return static_cast<float>((W - 125) / 7); }

void FormDisp::Picture1_MouseDown(int Button, int Shift, double X, double Y) {
  // no click zoom
  (void)Button;
  (void)Shift;
  (void)X;
  (void)Y;
}

void FormDisp::BUTTGRIG_Click() {
  // The caption names the next state: "Griglia" means no grid is drawn yet, so the click sets "S"
  // and relabels the button. StampaDoc runs after the flag changes, so the redrawn page shows the
  // new setting.
  if (BUTTGRIG.caption() == kGrid) {
    BUTTGRIG.setCaption(kNoGrid);
    SetPrintGriglia("S");
  } else {
    BUTTGRIG.setCaption(kGrid);
    SetPrintGriglia("N");
  }
  StampaDoc();
}

// Widths are set first because each left edge is read from a neighbour's width. Six controls take
// U and four take U / 4. BUTTGRIG sits at U and BUTTPAGSX at 2U, and the chain puts BUTTEXIT at
// 3U, BUTTAGGI at 4U, ComboZoom at 5U and Combo1 at 6U, so the row ends at 7U. At W = 9480 that is
// 9355 twips.
void FormDisp::DisponiRiga() {
  const float U = RowUnit(width());
  for (forms::Control* c : std::initializer_list<forms::Control*>{&BUTTPRNT, &BUTTGRIG, &BUTTEXIT, &BUTTAGGI,
                                                                  &ComboZoom, &Combo1})
    c->setWidth(U);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&BUTTPAGSX, &BUTTPAGDX, &BOXPAGNUM, &BOXPAGMAX})
    c->setWidth(U / 4);
  BUTTGRIG.setLeft(BUTTPRNT.width());
  BUTTPAGSX.setLeft(BUTTGRIG.left() + U);
  forms::Control* row[] = {&BUTTPAGSX, &BOXPAGNUM, &BOXPAGMAX, &BUTTPAGDX, &BUTTEXIT, &BUTTAGGI};
  for (int k = 1; k < 6; ++k) row[k]->setLeft(row[k - 1]->left() + row[k - 1]->width());
  BUTTAGGI.setTop(BUTTEXIT.top());
  BUTTAGGI.setHeight(BUTTEXIT.height());
  ComboZoom.setLeft(BUTTAGGI.left() + BUTTAGGI.width());
  Combo1.setLeft(ComboZoom.left() + ComboZoom.width());
}

}  // namespace sperlint
