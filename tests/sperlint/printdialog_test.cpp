// sperlint's printer dialog FORMPRTR and its message windows: the design, the state table
// of every hand-off (the frame close of a message window included), values kept between
// openings, and the reports of boxes that hold no number.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include "platform/forms/Keys.h"
#include "tests/sperlint/Fixture.h"
#include "tests/support/XServer.h"

namespace sperlint_test {
namespace {

// The shown and enabled states of the dialog, the preview and a message window.
struct States {
  bool dialogVisible, dialogEnabled, previewVisible, previewEnabled, messageVisible;
  bool operator==(const States&) const = default;
};

std::ostream& operator<<(std::ostream& out, const States& s) {
  return out << "dialog " << s.dialogVisible << s.dialogEnabled << " preview " << s.previewVisible << s.previewEnabled
             << " message " << s.messageVisible;
}

using testsupport::ActivateFromOutside;
using testsupport::OnTopWithTheFocus;
using testsupport::TransientFor;
using testsupport::UserClick;
using testsupport::XServer;
using testsupport::XServerView;

class FormPrtrTest : public SperlintTest {
 protected:
  void SetUp() override {
    SperlintTest::SetUp();
    printerList = {{"QA", "cups-pdf:/QA"}, {"QB", "cups-pdf:/QB"}};
  }
  void Open(int pages = 3) {
    Start(pages);
    disp().BUTTPRNT.userClick();
  }
  States Now(sperlint::MessageWindow& message) {
    return {dialog().visible(), dialog().enabled(), disp().visible(), disp().enabled(), message.visible()};
  }
};

TEST_F(FormPrtrTest, LoadsWithTheDocumentNameAndTextButtons) {
  Open(3);
  EXPECT_TRUE(dialog().loaded());
  EXPECT_EQ(dialog().caption(), "Quintrel  \\\\ selezione stampanti");
  EXPECT_EQ(dialog().clientWidth(), 4440);
  EXPECT_EQ(dialog().LABLTIPODOCU.text(), "Fattura di prova");
  EXPECT_EQ(dialog().Label7.caption(), "Documento:");
  EXPECT_EQ(dialog().Label8.caption(), "Intervallo pagine:");
  EXPECT_EQ(dialog().BOXDALPAG.text(), "1");
  EXPECT_EQ(dialog().BOXALLPAG.text(), "3");
  EXPECT_EQ(dialog().PRTNAME[0]->text(), "QA");
  EXPECT_EQ(dialog().PRTNAME[1]->text(), "QB");
  EXPECT_FALSE(dialog().PRTCOPY[2]->enabled());
  EXPECT_FALSE(dialog().keyPreview());
  const struct {
    forms::CommandButton& button;
    const char* caption;
    double left;
  } buttons[] = {{dialog().BUTTPRNT, "Stampa", 0},
                 {dialog().BUTAGGI, "Aggiorna", 885},
                 {dialog().BUTTRESE, "Reset", 1770},
                 {dialog().BUTTANNU, "Annulla", 2655},
                 {dialog().BUTTHELP, "Help", 3540}};
  for (const auto& b : buttons) {
    EXPECT_EQ(b.button.caption(), b.caption);
    EXPECT_EQ(b.button.toolTip(), "");
    EXPECT_EQ(b.button.left(), b.left);
    EXPECT_EQ(b.button.top(), 5280);
  }
}

// Every caption of the dialog and of its message windows fits its designed box at 96 DPI,
// measured in the font the control draws it in: a label's text, wrapped at the label's
// width where it wraps, within the label; a button's caption within the button's inside.
TEST_F(FormPrtrTest, EveryCaptionFitsItsBoxAt96Dpi) {
  ASSERT_EQ(forms::twipsPerPixelX(), 15);
  Open(3);
  for (sperlint::MessageWindow* m : {&help(), &erro(), &erroPagi()}) m->Load();
  sperlinw::FormPrint& d = dialog();
  forms::Control* captions[] = {&d.Label7,      &d.Label8,        &d.Label1,          &d.Label4,
                                &d.Label3,      &d.BUTTPRNT,      &d.BUTAGGI,         &d.BUTTRESE,
                                &d.BUTTANNU,    &d.BUTTHELP,      &help().Label1,     &help().Command1,
                                &erro().Label1, &erro().Command1, &erroPagi().Label1, &erroPagi().Command1};
  for (forms::Control* c : captions) {
    const std::string where = c->window().name() + "." + c->name();
    const QRect box(0, 0, forms::pixelsX(c->width()), forms::pixelsY(c->height()));
    ASSERT_EQ(c->widget()->size(), box.size()) << where;
    if (auto* label = qobject_cast<QLabel*>(c->widget())) {
      const QFontMetrics fm(label->font());
      const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
      const QRect text = fm.boundingRect(QRect(0, 0, box.width(), 100000), flags, label->text());
      EXPECT_LE(text.width(), box.width()) << where << ": " << label->text().toStdString();
      EXPECT_LE(text.height(), box.height()) << where << ": " << label->text().toStdString();
    } else {
      auto* button = qobject_cast<QPushButton*>(c->widget());
      ASSERT_NE(button, nullptr) << where;
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      const QFontMetrics fm(button->font());
      EXPECT_LE(fm.horizontalAdvance(button->text()), inside.width()) << where << ": " << button->text().toStdString();
      EXPECT_LE(fm.height(), inside.height()) << where << ": " << button->text().toStdString();
    }
  }
}

TEST_F(FormPrtrTest, NoFileRecordLeavesTheDocumentBoxEmpty) {
  Start(2, "");
  disp().BUTTPRNT.userClick();
  EXPECT_EQ(dialog().LABLTIPODOCU.text(), "");
}

TEST_F(FormPrtrTest, NoKeyHandlingAndCopiesBoxesTakeAnyTyping) {
  Open();
  dialog().PRTCOPY[0]->SetFocus();
  dialog().PRTCOPY[0]->setText("");
  dialog().typeText("a1");
  EXPECT_EQ(dialog().PRTCOPY[0]->text(), "a1");
  EXPECT_EQ(beeps, 0);
  dialog().keyStroke(forms::vk::F3);
  dialog().keyStroke(forms::vk::Escape);
  EXPECT_TRUE(dialog().visible());
  EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(FormPrtrTest, StateTableRowByRow) {
  Open(3);
  // Print button of the preview: dialog visible and enabled, preview disabled.
  EXPECT_EQ(Now(erro()), (States{true, true, true, false, false}));

  // "Stampa" with all copies 0: FORMERRO; dialog disabled and hidden; preview back.
  dialog().BUTTPRNT.userClick();
  EXPECT_EQ(Now(erro()), (States{false, false, true, true, true}));
  EXPECT_EQ(erro().caption(), "Quintrel \\\\ selezione stampanti \\\\ errore");
  EXPECT_EQ(erro().Label1.caption(), "ATTENZIONE!!! Non è stata inserita nessuna selezione di stampa");
  EXPECT_TRUE(erro().enabled());
  EXPECT_TRUE(printer.jobs.empty());
  EXPECT_TRUE(boxes.empty());
  // Its OK: hidden and disabled; the dialog visible, enabled, with the values it held.
  dialog().PRTCOPY[1]->setText("0");
  erro().Command1.userClick();
  EXPECT_EQ(Now(erro()), (States{true, true, true, true, false}));
  EXPECT_FALSE(erro().enabled());

  // "Stampa" with a wrong range: FormErroPagi; PagDa and PagA keep what was read.
  dialog().PRTCOPY[0]->setText("1");
  dialog().BOXDALPAG.setText("3");
  dialog().BOXALLPAG.setText("2");
  dialog().BUTTPRNT.userClick();
  EXPECT_EQ(Now(erroPagi()), (States{false, false, true, true, true}));
  EXPECT_EQ(erroPagi().caption(), "Errore intervallo pagine");
  EXPECT_EQ(erroPagi().Label1.caption(), "Controllare l'intervallo pagine selezionato");
  EXPECT_EQ(engine().PagDa, 3);
  EXPECT_EQ(engine().PagA, 2);
  erroPagi().Command1.userClick();
  EXPECT_EQ(Now(erroPagi()), (States{true, true, true, true, false}));
  EXPECT_EQ(dialog().BOXDALPAG.text(), "3");
  EXPECT_EQ(dialog().PRTCOPY[0]->text(), "1");

  // "Help": the dialog disabled but visible, the preview as it was, FORMHELP shown.
  disp().BUTTPRNT.userClick();  // the preview is enabled again: open the dialog as the user would
  dialog().BUTTHELP.userClick();
  EXPECT_EQ(Now(help()), (States{true, false, true, false, true}));
  EXPECT_EQ(help().caption(), "Quintrel \\\\ selezione stampanti \\\\ help");
  EXPECT_EQ(help().Label1.caption(),
            "Inserire il numero di copie da far stampare a ogni stampante quindi premere il tasto <Stampa> per "
            "eseguire la stampa");
  help().Command1.userClick();
  EXPECT_EQ(Now(help()), (States{true, true, true, false, false}));  // the preview still disabled

  // "Annulla": hidden, not unloaded; the preview shown and enabled.
  dialog().BUTTANNU.userClick();
  EXPECT_EQ(Now(help()), (States{false, true, true, true, false}));
  EXPECT_TRUE(dialog().loaded());

  // "Stampa" with pages printed: hidden; the preview back.
  disp().BUTTPRNT.userClick();
  dialog().BOXDALPAG.setText("2");
  dialog().BOXALLPAG.setText("3");
  dialog().BUTTPRNT.userClick();
  EXPECT_EQ(Now(erro()), (States{false, true, true, true, false}));
  EXPECT_EQ(printer.jobs, (std::vector<std::string>{"QA:23"}));
  EXPECT_FALSE(engine().ModoStampa);
}

// A message window stays above the windows it belongs to, the preview and the dialog, and
// has the focus while it is shown, though the hand-back to the preview raises and focuses
// the preview. On an X display without a window manager (run under Xvfb) the X server's
// own stacking order and input focus are checked too.
TEST_F(FormPrtrTest, AMessageWindowStaysAboveWithTheFocus) {
  Open(3);
  const struct {
    const char* what;
    std::function<void(sperlinw::FormPrint&)> fill;
    std::function<sperlint::MessageWindow&()> message;
  } cases[] = {
      {"no copies", [](sperlinw::FormPrint&) {}, [this]() -> sperlint::MessageWindow& { return erro(); }},
      {"wrong range",
       [](sperlinw::FormPrint& d) {
         d.PRTCOPY[0]->setText("1");
         d.BOXDALPAG.setText("2");
         d.BOXALLPAG.setText("1");
       },
       [this]() -> sperlint::MessageWindow& { return erroPagi(); }},
      {"copies no number", [](sperlinw::FormPrint& d) { d.PRTCOPY[0]->setText("x"); },
       [this]() -> sperlint::MessageWindow& { return erroValori(); }},
      {"help", {}, [this]() -> sperlint::MessageWindow& { return help(); }},
  };
  for (const auto& c : cases) {
    if (disp().enabled()) disp().BUTTPRNT.userClick();
    dialog().BUTTRESE.userClick();
    dialog().BOXDALPAG.setText("1");
    dialog().BOXALLPAG.setText("3");
    if (c.fill) {
      c.fill(dialog());
      dialog().BUTTPRNT.userClick();
    } else {
      dialog().BUTTHELP.userClick();
    }
    sperlint::MessageWindow& message = c.message();
    ASSERT_TRUE(message.visible()) << c.what;
    QWindow* shown = message.widget()->windowHandle();
    const WId id = message.widget()->winId();
    const auto settled = [&] {
      const std::optional<XServerView> x = XServer();
      return QGuiApplication::focusWindow() == shown && (!x || x->focus == id);
    };
    (void)QTest::qWaitFor(settled, 3000);  // the checks below say what did not settle
    EXPECT_EQ(QGuiApplication::focusWindow(), shown) << c.what;
    QWindow* parent = shown->transientParent();
    EXPECT_TRUE(parent != nullptr &&
                (parent == dialog().widget()->windowHandle() || parent == disp().widget()->windowHandle()))
        << c.what;
    if (const std::optional<XServerView> x = XServer()) {
      EXPECT_EQ(x->focus, id) << c.what;
      EXPECT_GT(x->place(id), x->place(disp().widget()->winId())) << c.what;
      if (dialog().visible()) {
        EXPECT_GT(x->place(id), x->place(dialog().widget()->winId())) << c.what;
      }
    }
    message.Command1.userClick();
  }
}

// The printer dialog, every time it is shown, comes to the front with the input focus, also
// on an X display without a window manager, where the X server keeps a window mapped again
// at its old place in the stack, under the preview that the hand-back raised: the first
// opening, the opening after "Annulla" and the opening after a print.
TEST_F(FormPrtrTest, TheDialogShownAgainIsOnTopWithTheFocus) {
  Open(3);
  const struct {
    const char* what;
    std::function<void()> leave;
  } cases[] = {
      {"first opening", [] {}},
      {"after Annulla", [this] { dialog().BUTTANNU.userClick(); }},
      {"after a print",
       [this] {
         dialog().PRTCOPY[0]->setText("1");
         dialog().BUTTPRNT.userClick();
       }},
  };
  for (const auto& c : cases) {
    c.leave();
    if (!dialog().visible()) {
      EXPECT_EQ(OnTopWithTheFocus(disp().widget(), {}), "") << c.what << ": the preview handed back to";
      disp().BUTTPRNT.userClick();
    }
    EXPECT_EQ(OnTopWithTheFocus(dialog().widget(), {disp().widget()}), "") << c.what;
  }
  EXPECT_EQ(printer.jobs, (std::vector<std::string>{"QA:123"}));
}

// While the preview is disabled the window that keeps it so stays above it with the keyboard,
// transient for the window under it: the printer dialog over the preview, and the dialog's
// help over the dialog (which it disables) and the preview. A click on the preview, or the
// preview activated from outside the program, brings them forward again. On an X display
// with and without a window manager, in the X server's own view.
TEST_F(FormPrtrTest, TheDisabledPreviewStaysUnderTheWindowsThatKeepItSo) {
  Open(3);
  const struct {
    const char* what;
    std::function<void()> open;
    std::function<forms::Window&()> top;
    std::function<forms::Window&()> under;  // the window that the top one is transient for
  } cases[] = {
      {"the dialog", [] {}, [this]() -> forms::Window& { return dialog(); },
       [this]() -> forms::Window& { return disp(); }},
      {"the dialog's help", [this] { UserClick(dialog().widget(), CentreOf(dialog().BUTTHELP)); },
       [this]() -> forms::Window& { return help(); }, [this]() -> forms::Window& { return dialog(); }},
  };
  for (const auto& c : cases) {
    c.open();
    QWidget* top = c.top().widget();
    std::vector<QWidget*> below = {disp().widget()};
    if (top != dialog().widget()) below.push_back(dialog().widget());
    ASSERT_TRUE(c.top().visible()) << c.what;
    ASSERT_FALSE(disp().enabled()) << c.what;
    EXPECT_EQ(TransientFor(top), c.under().widget()->winId()) << c.what;
    EXPECT_EQ(OnTopWithTheFocus(top, below), "") << c.what << " opened";
    UserClick(disp().widget(), UncoveredPoint(disp().widget(), {dialog().widget(), help().widget()}));
    EXPECT_EQ(OnTopWithTheFocus(top, below), "") << c.what << ": a click on the preview";
    ActivateFromOutside(disp().widget()->winId(), disp().widget()->windowHandle());
    EXPECT_EQ(OnTopWithTheFocus(top, below), "") << c.what << ": the preview activated from outside";
  }
  UserClick(help().widget(), CentreOf(help().Command1));
  EXPECT_EQ(OnTopWithTheFocus(dialog().widget(), {disp().widget()}), "") << "the help's OK";
  UserClick(dialog().widget(), CentreOf(dialog().BUTTANNU));
  EXPECT_TRUE(disp().enabled());
  EXPECT_EQ(OnTopWithTheFocus(disp().widget(), {}), "") << "Annulla";
  EXPECT_EQ(TransientFor(dialog().widget()), 0u);
}

TEST_F(FormPrtrTest, ClosingAMessageWindowThroughItsFrameIsItsOk) {
  Open(3);
  dialog().BUTTPRNT.userClick();  // no copies: FORMERRO
  erro().userClose();
  EXPECT_EQ(Now(erro()), (States{true, true, true, true, false}));
  EXPECT_TRUE(erro().loaded());

  dialog().PRTCOPY[0]->setText("1");
  dialog().BOXDALPAG.setText("0");
  dialog().BUTTPRNT.userClick();
  erroPagi().userClose();
  EXPECT_EQ(Now(erroPagi()), (States{true, true, true, true, false}));

  disp().BUTTPRNT.userClick();
  dialog().BUTTHELP.userClick();
  help().userClose();
  EXPECT_EQ(Now(help()), (States{true, true, true, false, false}));
}

// Enter on a message window's focused "OK" presses it: back to the dialog.
TEST_F(FormPrtrTest, EnterOnTheFocusedOkIsItsClick) {
  Open(3);
  dialog().BUTTPRNT.userClick();  // no copies: FORMERRO
  ASSERT_TRUE(erro().visible());
  erro().Command1.SetFocus();
  erro().keyStroke(forms::vk::Return, 0, '\r');
  EXPECT_EQ(Now(erro()), (States{true, true, true, true, false}));
}

TEST_F(FormPrtrTest, ClosingTheDialogThroughItsFrameUnloadsItAndHandsBack) {
  Open(3);
  dialog().PRTCOPY[0]->setText("4");
  dialog().userClose();
  EXPECT_FALSE(dialog().loaded());
  EXPECT_TRUE(disp().enabled());
  disp().BUTTPRNT.userClick();  // listed afresh
  EXPECT_EQ(dialog().PRTCOPY[0]->text(), "0");
}

TEST_F(FormPrtrTest, WrongRangesAreRefused) {
  Open(3);
  dialog().PRTCOPY[0]->setText("1");
  for (auto range : {std::pair{"2", "1"}, std::pair{"0", "1"}, std::pair{"1", "4"}}) {
    disp().BUTTPRNT.userClick();
    dialog().BOXDALPAG.setText(range.first);
    dialog().BOXALLPAG.setText(range.second);
    dialog().BUTTPRNT.userClick();
    EXPECT_TRUE(erroPagi().visible()) << range.first << ".." << range.second;
    erroPagi().Command1.userClick();
  }
  EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(FormPrtrTest, ASecondOpeningShowsWhatTheDialogHeld) {
  Open(3);
  dialog().PRTCOPY[1]->setText("2");
  dialog().BOXDALPAG.setText("1");
  dialog().BOXALLPAG.setText("1");
  dialog().BUTTPRNT.userClick();
  EXPECT_EQ(printer.jobs, (std::vector<std::string>{"QB:1", "QB:1"}));
  // The host writes a longer document; the preview sees it, the dialog keeps its range.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << sperlinw_test::Document(5, "Altro documento");
  disp().BUTTAGGI.userClick();
  EXPECT_EQ(disp().BOXPAGMAX.text(), "5");
  disp().BUTTPRNT.userClick();
  EXPECT_EQ(dialog().PRTCOPY[1]->text(), "2");
  EXPECT_EQ(dialog().BOXALLPAG.text(), "1");
  EXPECT_EQ(dialog().LABLTIPODOCU.text(), "Fattura di prova");
}

TEST_F(FormPrtrTest, ABoxThatHoldsNoNumberIsNamedInAMessageWindow) {
  Open(3);
  const struct {
    int row;
    const char* copies;
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {1, "x", "1", "1", "riga 2 (QB): \"x\""},
      {0, "", "1", "1", "riga 1 (QA): \"\""},
      {0, "1.5", "1", "1", "riga 1 (QA): \"1.5\""},
      // The page boxes are named as the dialog shows them: no tooltip names them.
      {0, "1", "uno", "1", "Intervallo pagine, prima casella: \"uno\" non è un numero di pagina."},
      {0, "1", "1", "", "Intervallo pagine, seconda casella: \"\" non è un numero di pagina."},
  };
  for (const auto& c : cases) {
    disp().BUTTPRNT.userClick();
    dialog().BUTTRESE.userClick();
    dialog().PRTCOPY[c.row]->setText(c.copies);
    dialog().BOXDALPAG.setText(c.from);
    dialog().BOXALLPAG.setText(c.to);
    dialog().BUTTPRNT.userClick();
    EXPECT_EQ(Now(erroValori()), (States{false, false, true, true, true})) << c.copies;
    EXPECT_NE(erroValori().Label1.caption().find(c.expected), std::string::npos) << erroValori().Label1.caption();
    EXPECT_EQ(erroValori().Label1.caption().find("intervallo:"), std::string::npos) << erroValori().Label1.caption();
    erroValori().Command1.userClick();
    EXPECT_EQ(Now(erroValori()), (States{true, true, true, true, false}));
    EXPECT_EQ(dialog().PRTCOPY[c.row]->text(), c.copies);
  }
  EXPECT_TRUE(printer.jobs.empty());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ends, 0);
}

TEST_F(FormPrtrTest, AFailingPrinterIsReportedInTheDialogsStyle) {
  printer.failingPrinter = "QA";
  Open(2);
  dialog().PRTCOPY[0]->setText("1");
  dialog().PRTCOPY[1]->setText("1");
  dialog().BUTTPRNT.userClick();
  EXPECT_EQ(printer.jobs, (std::vector<std::string>{"QB:12"}));
  EXPECT_TRUE(erroValori().visible());
  EXPECT_NE(erroValori().Label1.caption().find("Stampa non riuscita"), std::string::npos);
  EXPECT_TRUE(disp().enabled());
}

// The error window shows its whole report: it grows from its design size to fit the text,
// wrapped at the label's design width or at the widest word, and stays within the screen.
TEST_F(FormPrtrTest, TheErrorWindowGrowsToShowItsWholeText) {
  const std::string longValue = "123456789012345678901234567890123456789012345678901234567890";
  const struct {
    const char* what;
    std::vector<std::string> failing;
    std::string copies;
    std::vector<std::string> expected;
  } cases[] = {
      {"two printers that fail", {"QA", "QB"}, "1", {"job\nStampa non riuscita"}},
      {"a long copies value", {}, longValue, {"\"" + longValue + "\".", "da 0 a 32767."}},
      // wider than the screen: it breaks anywhere
      {"a copies value wider than the screen", {}, std::string(400, '7'), {"da 0 a 32767."}},
  };
  // A printer's report as long as a queue's that rejects jobs.
  printer.name = "QTEST1-0a1b2c3d (cups-pdf:/QTEST1-0a1b2c3d): the queue is not accepting jobs";
  for (const auto& c : cases) {
    printer.moreFailingPrinters = c.failing;
    Open(2);
    dialog().PRTCOPY[0]->setText(c.copies);
    dialog().PRTCOPY[1]->setText("1");
    dialog().BUTTPRNT.userClick();
    sperlint::MessageWindow& w = erroValori();
    ASSERT_TRUE(w.visible()) << c.what;
    const std::string caption = w.Label1.caption();
    for (const std::string& part : c.expected)
      EXPECT_NE(caption.find(part), std::string::npos) << c.what << ": " << caption;
    const sperlint::MessageWindow::Design& d = sperlint::MessageWindow::kFormErroValori;
    EXPECT_GE(w.clientWidth(), d.width) << c.what;
    EXPECT_GE(w.clientHeight(), d.height) << c.what;
    // The text, as the label wraps it, within the label; the label above the button; both
    // inside the window; the window within the screen.
    auto* label = qobject_cast<QLabel*>(w.Label1.widget());
    const QFontMetrics fm(label->font(), label);
    const QRect text = fm.boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap, label->text());
    EXPECT_LE(text.width(), label->width()) << c.what << ": " << caption;
    EXPECT_LE(text.height(), label->height()) << c.what << ": " << caption;
    for (const QString& word : label->text().split(QRegularExpression(QString::fromUtf8("[\\s\u200B]"))))
      EXPECT_LE(fm.horizontalAdvance(word), label->width()) << c.what << ": " << word.toStdString();
    EXPECT_LE(w.Label1.top() + w.Label1.height(), w.Command1.top()) << c.what;
    EXPECT_LE(w.Command1.top() + w.Command1.height(), w.clientHeight()) << c.what;
    EXPECT_LE(w.Label1.left() + w.Label1.width(), w.clientWidth()) << c.what;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(w.widget()->width(), screen.width()) << c.what;
    EXPECT_LE(w.widget()->height(), screen.height()) << c.what;
    w.Command1.userClick();
    program.reset();
  }
}

TEST_F(FormPrtrTest, TenPrintersFillNineRows) {
  printerList.clear();
  for (int k = 0; k < 10; ++k) printerList.push_back({"P" + std::to_string(k), "cups-pdf:/P"});
  Open(1);
  for (int r = 0; r < 9; ++r) EXPECT_EQ(dialog().PRTNAME[r]->text(), "P" + std::to_string(r));
  EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace sperlint_test
