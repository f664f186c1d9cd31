#include "sperlint/MessageWindow.h"

namespace sperlint {

const MessageWindow::Design MessageWindow::kFORMHELP = {
    "FORMHELP",
    "Quintrel \\\\ selezione stampanti \\\\ help",
    "Inserire il numero di copie da far stampare a ogni stampante quindi premere il tasto <Stampa> per eseguire "
    "la stampa",
    4380,
    1305,
    {83, 120, 4215, 615},
    {1838, 660, 705, 495},
    false};

const MessageWindow::Design MessageWindow::kFORMERRO = {
    "FORMERRO",
    "Quintrel \\\\ selezione stampanti \\\\ errore",
    "ATTENZIONE!!! Non è stata inserita nessuna selezione di stampa",
    4965,
    975,
    {112, 90, 4740, 465},
    {2130, 390, 705, 465},
    true};

const MessageWindow::Design MessageWindow::kFormErroPagi = {"FormErroPagi",
                                                            "Errore intervallo pagine",
                                                            "Controllare l'intervallo pagine selezionato",
                                                            4380,
                                                            1305,
                                                            {240, 240, 3975, 375},
                                                            {1800, 720, 735, 495},
                                                            false};

// Its text is the report of the moment; room for three lines of it.
const MessageWindow::Design MessageWindow::kFormErroValori = {"FormErroValori",
                                                              "Quintrel \\\\ selezione stampanti \\\\ errore",
                                                              "",
                                                              4965,
                                                              1395,
                                                              {112, 90, 4740, 705},
                                                              {2130, 840, 705, 465},
                                                              false};

MessageWindow::MessageWindow(const Design& design, std::function<void()> back)
    : Window(design.name),
      Label1(*this, widget(), "Label1"),
      Command1(*this, widget(), "Command1"),
      design_(design),
      back_(std::move(back)) {
  setCaption(design.caption);
  setClientSize(design.width, design.height);
  setFont(kDesignFont, kDesignFontPoints);  // the texts fit their labels above the button
  Label1.move(design.label.left, design.label.top, design.label.width, design.label.height);
  Command1.move(design.button.left, design.button.top, design.button.width, design.button.height);
  Command1.setCaption("OK");
  Command1.onClick = [this] { Command1_Click(); };
}

void MessageWindow::designValues() { Label1.setCaption(design_.text); }

void MessageWindow::Command1_Click() {
  Hide();
  if (design_.disableOnOk) setEnabled(false);
  back_();
}

void MessageWindow::Form_QueryUnload(bool& cancel) {
  cancel = true;
  Command1_Click();
}

}  // namespace sperlint
