#include "sperlint/MessageWindow.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include "platform/forms/Twips.h"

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

void MessageWindow::designValues() { SetText(design_.text); }

namespace {

// The words of a text (the runs between blanks and line ends).
QStringList Words(const QString& text) { return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts); }

// A word wider than room gets a break opportunity after every character (a zero-width space),
// so that it wraps anywhere; other words stay as they are.
QString BreakableWords(const QString& text, const QFontMetrics& fm, int room) {
  QString out;
  QString word;
  const auto flush = [&] {
    if (fm.horizontalAdvance(word) <= room) {
      out += word;
    } else {
      for (const QChar c : word) out += QString(c) + QChar(0x200B);
    }
    word.clear();
  };
  for (const QChar c : text) {
    if (c.isSpace()) {
      flush();
      out += c;
    } else {
      word += c;
    }
  }
  flush();
  return out;
}

}  // namespace

void MessageWindow::SetText(const std::string& text) {
  QWidget* label = Label1.widget();
  const QFontMetrics fm(label->font(), label);
  const QString shown = QString::fromStdString(text);
  // The room the screen leaves the label beside the window's other parts (less two pixels
  // for the rounding below).
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const int frameW = forms::pixelsX(design_.width) - forms::pixelsX(design_.label.width);
  const int frameH = forms::pixelsY(design_.height) - forms::pixelsY(design_.label.height);
  const int maxW = std::max(forms::pixelsX(design_.label.width), screen.width() - frameW - 2);
  const int maxH = std::max(forms::pixelsY(design_.label.height), screen.height() - frameH - 2);
  int width = forms::pixelsX(design_.label.width);
  for (const QString& word : Words(shown)) width = std::max(width, fm.horizontalAdvance(word));
  width = std::min(width, maxW);
  const QString wrapped = BreakableWords(shown, fm, width);
  const int height =
      std::min(maxH, std::max(forms::pixelsY(design_.label.height),
                              fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, wrapped).height()));
  Label1.setCaption(wrapped.toStdString());
  // What the window grows by, in twips: the label's growth (with a pixel for the rounding
  // of its edges to pixels).
  const double growW = std::max(0.0, forms::twipsX(width + 1) - design_.label.width);
  const double growH = std::max(0.0, forms::twipsY(height + 1) - design_.label.height);
  setClientSize(design_.width + growW, design_.height + growH);
  Label1.move(design_.label.left, design_.label.top, design_.label.width + growW, design_.label.height + growH);
  Command1.move(design_.button.left + growW / 2, design_.button.top + growH, design_.button.width,
                design_.button.height);
}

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
