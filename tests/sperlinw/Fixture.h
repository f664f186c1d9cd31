#pragma once
// A sperlinw program run headless for tests: a small print-command file, message boxes,
// beeps and the program's end caught by hooks, and a printer that records its jobs with
// the current printer of each.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <gtest/gtest.h>

#include "engine/Recording.h"
#include "platform/forms/Services.h"
#include "platform/forms/Twips.h"
#include "platform/printing/Printers.h"
#include "sperlinw/FormAiuto.h"
#include "sperlinw/FormDisp.h"
#include "sperlinw/FormPrint.h"
#include "sperlinw/Program.h"
#include "sperlinw/scrollmouse.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XServer.h"

namespace sperlinw_test {

inline QApplication& app() { return quintrel_test::qtApp<QApplication>(); }

// Records every job it sends as "<current printer>:<pages>" (the page numbers of the
// "Pagina n" texts printed); fails every job while the current printer is failingPrinter.
class JobPrinter : public engine::RecordingPrinter {
 public:
  std::vector<std::string> jobs;
  std::vector<int> cursorAtEnd;  // the override cursor's shape at the end of each job, -1 none
  std::string failingPrinter;
  std::vector<std::string> moreFailingPrinters;  // fail as failingPrinter does
  void SetScaleMode(int mode) override {
    const std::string current = printing::currentPrinter();
    failOpen = (!failingPrinter.empty() && current == failingPrinter) ||
               std::find(moreFailingPrinters.begin(), moreFailingPrinters.end(), current) != moreFailingPrinters.end();
    RecordingPrinter::SetScaleMode(mode);
  }
  void Print(const std::string& text) override {
    RecordingPrinter::Print(text);
    if (text.rfind("Pagina ", 0) == 0) pages_ += text.substr(7);
  }
  void EndDoc() override {
    const QCursor* cursor = QApplication::overrideCursor();
    cursorAtEnd.push_back(cursor != nullptr ? cursor->shape() : -1);
    const int before = jobsSent;
    RecordingPrinter::EndDoc();
    if (jobsSent > before) jobs.push_back(printing::currentPrinter() + ":" + pages_);
    pages_.clear();
  }
  void KillDoc() override {
    RecordingPrinter::KillDoc();
    pages_.clear();
  }

 private:
  std::string pages_;
};

// "PAG", then each page with a TEXT record naming it; the first page opens with a FILE record.
inline std::string Document(int pages, const std::string& title) {
  std::string text;
  for (int p = 1; p <= pages; ++p) {
    char sep[16];
    std::snprintf(sep, sizeof sep, "PAG%3d", p);
    text += std::string(sep) + "\r\n";
    if (p == 1 && !title.empty()) text += "FILE      " + title + "\r\n";
    text += "TEXT       2000 2000Arial           12000 NNNPagina " + std::to_string(p) + "\r\n";
    text += "LINE       1000 3000 5000 3000  2000\r\n";
  }
  return text;
}

class SperlinwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    forms::resetProgramEnded();
    forms::setScreenWidthTwipsForTests(12000);
    forms::setMsgBoxHook(
        [this](const std::string& text, const std::string& title) { boxes.push_back(title + ": " + text); });
    forms::setBeepHook([this] { ++beeps; });
    forms::setEndProgramHook([this] { ++ends; });
    dir = temp.path();
    printing::setPrinterListForTests(&printerList);
  }
  void TearDown() override {
    program.reset();
    printing::setPrinterListForTests(nullptr);
    forms::setMsgBoxHook({});
    forms::setBeepHook({});
    forms::setEndProgramHook({});
    forms::setScreenWidthTwipsForTests(0);
    forms::resetProgramEnded();
  }

  // Writes the document and starts the program on it (argument text: its path).
  void Start(int pages, const std::string& title = "Fattura di prova") {
    file = (dir / "doc.tqw").string();
    std::ofstream(file, std::ios::binary) << Document(pages, title);
    program = std::make_unique<sperlinw::Program>(file, &printer);
    program->start();
  }

  // Empty when the box shows its whole text, as the edit box lays it out: the caret before
  // the first character and after the last both lie inside the box's frame (a text wider
  // than the box is scrolled, and its start then lies left of the frame); otherwise where
  // the text lies.
  static std::string ShowsWhole(const forms::TextBox& box) {
    auto* edit = static_cast<QLineEdit*>(box.widget());
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QRect inside = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const int position = edit->cursorPosition();
    edit->setCursorPosition(0);
    const int first = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() + 5;  // the caret in its rectangle
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
    const int last = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() + 5;
    edit->setCursorPosition(position);
    if (first >= inside.left() && last <= inside.right()) return "";
    return box.name() + " \"" + box.text() + "\": text from " + std::to_string(first) + " to " + std::to_string(last) +
           ", inside the frame from " + std::to_string(inside.left()) + " to " + std::to_string(inside.right());
  }

  // The window made the active one, as a user's click on it makes it.
  static void Activate(forms::Window& window) {
    window.SetFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.widget())) << window.name();
  }
  // The centre of a control in its window's pixels, where a real wheel event lands on it.
  static QPoint CentreOf(const forms::Control& control) {
    return control.widget()->mapTo(control.window().widget(), control.widget()->rect().center());
  }
  // A point of the window (its pixels) near one of its corners that none of the windows
  // above covers on the screen, where a click reaches the window itself.
  static QPoint UncoveredPoint(QWidget* window, const std::vector<QWidget*>& above) {
    const QRect inside = window->rect().adjusted(8, 8, -8, -8);
    for (const QPoint at : {inside.bottomRight(), inside.bottomLeft(), inside.topRight(), inside.topLeft()}) {
      bool covered = false;
      for (QWidget* w : above) covered = covered || w->frameGeometry().contains(window->mapToGlobal(at));
      if (!covered) return at;
    }
    return inside.bottomRight();
  }
  // Tab pressed, as the user presses it, until the control has the focus (at most 30 times),
  // once its window has the keyboard.
  static void TabTo(const forms::Control& control) {
    ASSERT_EQ(testsupport::OnTopWithTheFocus(control.window().widget(), {}), "");
    for (int k = 0; k < 30 && !control.hasFocus(); ++k) testsupport::UserKey("Tab", Qt::Key_Tab);
    ASSERT_TRUE(control.hasFocus()) << control.name();
  }
  // True when nothing is drawn on the image: every pixel is white.
  static bool Blank(const QImage& image) {
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    return image == white;
  }

  sperlinw::FormDisp& disp() { return program->formDisp(); }
  sperlinw::FormPrint& dialog() { return program->formPrint(); }
  sperlinw::FormAiuto& help() { return program->formAiuto(); }
  engine::Engine& engine() { return program->engine(); }

  testsupport::TempFolder temp;
  std::filesystem::path dir;  // temp's path
  std::string file;
  std::vector<printing::Printer> printerList;
  JobPrinter printer;
  std::unique_ptr<sperlinw::Program> program;
  std::vector<std::string> boxes;
  int beeps = 0;
  int ends = 0;
};

}  // namespace sperlinw_test
