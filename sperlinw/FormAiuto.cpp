#include "sperlinw/FormAiuto.h"

#include <QFont>
#include <QWidget>

#include "platform/codepage/Codepage.h"
#include "platform/forms/Keys.h"
#include "sperlinw/FormDisp.h"
#include "sperlinw/Program.h"

namespace sperlinw {
namespace {

constexpr int kNomeFileLength = 40;  // columns 11-50 of the FILE record

}  // namespace

FormAiuto::FormAiuto(Program& program)
    : Window("FormAiuto"),
      lblhelp1(*this, widget(), "lblhelp1"),
      lblhelp2(*this, widget(), "lblhelp2"),
      lblhelp3(*this, widget(), "lblhelp3"),
      lblhelp4(*this, widget(), "lblhelp4"),
      lblhelp5(*this, widget(), "lblhelp5"),
      cmdesci(*this, widget(), "cmdesci"),
      program_(program) {
  setCaption("Help");
  setClientSize(4845, 4545);
  forms::Label* lines[] = {&lblhelp1, &lblhelp2, &lblhelp3, &lblhelp4, &lblhelp5};
  for (int k = 0; k < 5; ++k) {
    lines[k]->move(360, 360 + 720 * k, 4335, 495);
    lines[k]->setWordWrap(false);  // each text is one line
  }
  // A fixed-pitch font keeps the colons of the key lines one under the other; its size is
  // the largest at which the longest line, "Nome file: " and a document name of 40
  // characters, fits the label's width, so that every line shows whole on its one line.
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setStyleHint(QFont::Monospace);
  const QString longest = QStringLiteral("Nome file: ") + QString(kNomeFileLength, QLatin1Char('M'));
  const int room = lblhelp1.widget()->contentsRect().width();
  mono.setPointSizeF(forms::largestFittingPoints(mono, longest, room, lblhelp1.widget(), 10, 5));
  for (forms::Label* line : lines) line->widget()->setFont(mono);
  cmdesci.move(3480, 4080, 975, 375);
  cmdesci.setCaption("&Esci");
  cmdesci.onClick = [this] { cmdesci_Click(); };
}

void FormAiuto::designValues() {
  for (forms::Label* l : {&lblhelp1, &lblhelp2, &lblhelp3, &lblhelp4, &lblhelp5}) l->setCaption("");
}

void FormAiuto::Form_Load() {
  setKeyPreview(true);
  lblhelp1.setCaption("Nome file: " + codepage::HostToUtf8(program_.formDisp().NomeFile));
  lblhelp2.setCaption("F3       :   Stampa");
  lblhelp3.setCaption("Pag up   : Pagina precedente");
  lblhelp4.setCaption("Page down: Pagina successiva");
  lblhelp5.setCaption("Esc      : Esci dal programma");
}

void FormAiuto::Form_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode == forms::vk::Escape) Unload();
}

}  // namespace sperlinw
