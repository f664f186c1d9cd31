// The preview window: command line, start-up, pages, keys, zoom, scrolling, layout, wheel
// and help window, driven headless.
#include <functional>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include "platform/forms/Keys.h"
#include "tests/sperlinw/Fixture.h"
#include "tests/support/XServer.h"

namespace sperlinw_test {
namespace {

using forms::vk::Down;
using forms::vk::Escape;
using forms::vk::Left;
using forms::vk::Next;
using forms::vk::Prior;
using forms::vk::Right;
using forms::vk::Up;
using testsupport::ActivateFromOutside;
using testsupport::OnTopWithTheFocus;
using testsupport::TransientFor;
using testsupport::UserClick;
using testsupport::UserKey;
using testsupport::XServer;
using testsupport::XServerView;

TEST(CommandLine, TakesTheWholeArgumentText) {
  const struct {
    const char* arguments;
    const char* file;
  } cases[] = {
      {"", "C:\\quintrlw\\temp\\sperlinw.tqw"},
      {"    ", "C:\\quintrlw\\temp\\sperlinw.tqw"},
      {"\"C:\\temp\\a b.tqw\"", "C:\\temp\\a b.tqw"},
      {"  /tmp/a b/c.tqw  ", "/tmp/a b/c.tqw"},
      {"\"/tmp/x.tqw", "/tmp/x.tq"},  // no closing quote: the last character goes all the same
      {"\"", "C:\\quintrlw\\temp\\sperlinw.tqw"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sperlinw::FormDisp::CommandLineFile(c.arguments), c.file) << "[" << c.arguments << "]";
  }
}

TEST_F(SperlinwTest, StartUpShowsPageOneWithTheDocumentName) {
  Start(3);
  EXPECT_TRUE(disp().visible());
  EXPECT_EQ(disp().cmdfile(), file);
  EXPECT_EQ(disp().caption(), "Quintrel \\\\ Anteprima di Stampa \\ Fattura di prova");
  EXPECT_EQ(disp().NomeFile, "Fattura di prova");
  EXPECT_EQ(disp().BOXPAGNUM.text(), "1");
  EXPECT_EQ(disp().BOXPAGMAX.text(), "3");
  EXPECT_EQ(disp().ComboZoom.text(), "95");
  EXPECT_DOUBLE_EQ(engine().ScalaStampa, 0.95);
  EXPECT_EQ(disp().Combo1.text(), "95");  // this screen is not 15360 twips wide
  EXPECT_DOUBLE_EQ(engine().Ratio, 95.0 / 120);
  EXPECT_DOUBLE_EQ(disp().Picture1Surface.WidthTwips(), 11900 * 95.0 / 120);
  EXPECT_FALSE(disp().BUTTPRIMPAGI.enabled());
  EXPECT_FALSE(disp().BUTTPAGSX.enabled());
  EXPECT_TRUE(disp().BUTTPAGDX.enabled());
  EXPECT_TRUE(disp().BUTTULTIPAGI.enabled());
  EXPECT_FALSE(disp().Text1.visible());
  EXPECT_TRUE(sperlinw::scrollmouse::Hooked());
  EXPECT_EQ(disp().BUTTGRIG.toolTip(), "Griglia per facilitare il posizionamento degli oggetti sulla pagina ON/OFF");
}

TEST_F(SperlinwTest, StartUpOnA15360TwipsScreenZoomsTo120) {
  forms::setScreenWidthTwipsForTests(15360);
  Start(1, "");
  EXPECT_EQ(disp().Combo1.text(), "120");
  EXPECT_DOUBLE_EQ(engine().Ratio, 1.0);
  EXPECT_EQ(disp().caption(), "Quintrel \\\\ Anteprima di stampa");
  EXPECT_EQ(disp().NomeFile, "");
  for (auto* b : {&disp().BUTTPRIMPAGI, &disp().BUTTPAGSX, &disp().BUTTPAGDX, &disp().BUTTULTIPAGI}) {
    EXPECT_FALSE(b->enabled()) << b->name();
  }
}

TEST_F(SperlinwTest, PageKeysMoveAndRedrawOnlyWhenTheyAct) {
  Start(3);
  const long loads = engine().loaderStats().loads;
  disp().keyStroke(Prior);  // page 1: nothing at all
  EXPECT_EQ(engine().loaderStats().loads, loads);
  disp().keyStroke(Next);
  EXPECT_EQ(engine().PagCorrente, 2);
  EXPECT_EQ(disp().BOXPAGNUM.text(), "2");
  EXPECT_TRUE(disp().BUTTPAGSX.enabled());
  // Ctrl+PgDn: the next page, then the last page: two loads and redraws.
  disp().keyStroke(Prior);
  const long before = engine().loaderStats().loads;
  disp().keyStroke(Next, forms::CtrlMask);
  EXPECT_EQ(engine().loaderStats().loads, before + 2);
  EXPECT_EQ(engine().PagCorrente, 3);
  EXPECT_FALSE(disp().BUTTPAGDX.enabled());
  const long atLast = engine().loaderStats().loads;
  disp().keyStroke(Next);  // last page: nothing
  EXPECT_EQ(engine().loaderStats().loads, atLast);
  disp().keyStroke(Prior, forms::CtrlMask | forms::ShiftMask);  // not Ctrl alone: previous page only
  EXPECT_EQ(engine().PagCorrente, 2);
  disp().keyStroke(Prior, forms::CtrlMask);
  EXPECT_EQ(engine().PagCorrente, 1);
}

TEST_F(SperlinwTest, OnAOnePageDocumentOnlyFirstAndLastReadAgain) {
  Start(1);
  const struct {
    int key;
    int shift;
    long loads;  // PgUp and PgDn do nothing at all; first and last page always act
  } cases[] = {{Prior, 0, 0}, {Next, 0, 0}, {Prior, forms::CtrlMask, 1}, {Next, forms::CtrlMask, 1}};
  for (const auto& c : cases) {
    const long before = engine().loaderStats().loads;
    disp().keyStroke(c.key, c.shift);
    EXPECT_EQ(engine().loaderStats().loads - before, c.loads) << c.key << "/" << c.shift;
    EXPECT_EQ(engine().PagCorrente, 1);
    EXPECT_EQ(disp().BOXPAGNUM.text(), "1");
    EXPECT_EQ(disp().BOXPAGMAX.text(), "1");
  }
}

TEST_F(SperlinwTest, PageEntryGoesToThePageOrShowsTheMessage) {
  Start(3);
  disp().BOXPAGNUM.SetFocus();
  disp().BOXPAGNUM.setText("");
  disp().typeText("2\r");
  EXPECT_EQ(engine().PagCorrente, 2);
  EXPECT_EQ(disp().BOXPAGNUM.text(), "2");
  EXPECT_EQ(beeps, 1);  // Enter always beeps
  EXPECT_TRUE(boxes.empty());

  disp().BOXPAGNUM.setText("");
  disp().typeText("4\r");  // one above the page count
  EXPECT_EQ(boxes, std::vector<std::string>{"Sperlint: Il valore inserito è errato "});
  EXPECT_EQ(disp().BOXPAGNUM.text(), "1");
  EXPECT_EQ(engine().PagCorrente, 2);
  EXPECT_EQ(beeps, 2);

  disp().BOXPAGNUM.setText("");
  disp().typeText("0\r");
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(engine().PagCorrente, 2);

  disp().BOXPAGNUM.setText("");
  disp().typeText("\r");  // an empty box means page 1
  EXPECT_EQ(engine().PagCorrente, 1);
  EXPECT_EQ(boxes.size(), 2u);

  beeps = 0;
  disp().BOXPAGNUM.setText("");
  disp().typeText("a3\b");  // a letter is dropped with a beep; Backspace passes without one
  EXPECT_EQ(disp().BOXPAGNUM.text(), "");
  EXPECT_EQ(beeps, 1);
  disp().typeText("0031");  // at most three characters
  EXPECT_EQ(disp().BOXPAGNUM.text(), "003");
  disp().typeText("\r");
  EXPECT_EQ(engine().PagCorrente, 3);
  EXPECT_EQ(disp().BOXPAGNUM.text(), "3");
}

// Pasting keeps to the box's three characters; a pasted text that is no number is
// answered as a wrong page number.
TEST_F(SperlinwTest, PastingIntoThePageBoxKeepsThreeCharacters) {
  Start(3);
  disp().BOXPAGNUM.SetFocus();
  auto* edit = static_cast<QLineEdit*>(disp().BOXPAGNUM.widget());
  QApplication::clipboard()->setText("0021234");
  disp().BOXPAGNUM.setText("");
  edit->paste();
  EXPECT_EQ(disp().BOXPAGNUM.text(), "002");
  disp().typeText("\r");
  EXPECT_EQ(engine().PagCorrente, 2);
  QApplication::clipboard()->setText("a1");
  disp().BOXPAGNUM.setText("");
  edit->paste();
  disp().typeText("\r");
  EXPECT_EQ(boxes, std::vector<std::string>{"Sperlint: Il valore inserito è errato "});
  EXPECT_EQ(engine().PagCorrente, 2);
  // Ctrl+V typed is a character like any other: dropped with a beep, nothing pasted.
  beeps = 0;
  disp().BOXPAGNUM.setText("");
  disp().keyStroke('V', forms::CtrlMask, 22);
  EXPECT_EQ(disp().BOXPAGNUM.text(), "");
  EXPECT_EQ(beeps, 1);
}

TEST_F(SperlinwTest, RefreshReadsTheRewrittenFile) {
  Start(3);
  disp().PagUltima();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << Document(2, "Nuovo documento");
  disp().BUTTAGGI.userClick();
  // Page 3 is gone: page 1 becomes current and is read in the same refresh, with its FILE
  // record.
  EXPECT_EQ(engine().PagCorrente, 1);
  EXPECT_EQ(disp().BOXPAGNUM.text(), "1");
  EXPECT_EQ(disp().BOXPAGMAX.text(), "2");
  EXPECT_EQ(disp().NomeFile, "Nuovo documento");
  EXPECT_EQ(disp().caption(), "Quintrel \\\\ Anteprima di Stampa \\ Nuovo documento");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << Document(2, "Altro documento");
  disp().BUTTAGGI.userClick();  // page 1 is still there: read anew
  EXPECT_EQ(disp().NomeFile, "Altro documento");
}

// On page 3 of 3 (reached with the page keys) the file is rewritten as a one-page document:
// the refresh shows page 1 of 1 drawn, as a second refresh would.
TEST_F(SperlinwTest, ARefreshAfterTheFileShrankDrawsPageOne) {
  Start(3);
  ASSERT_EQ(OnTopWithTheFocus(disp().widget(), {}), "");
  UserKey("Next", Qt::Key_PageDown);
  UserKey("Next", Qt::Key_PageDown);
  ASSERT_EQ(engine().PagCorrente, 3);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << Document(1, "Nuovo documento");
  UserClick(disp().widget(), CentreOf(disp().BUTTAGGI));
  EXPECT_EQ(disp().BOXPAGNUM.text(), "1");
  EXPECT_EQ(disp().BOXPAGMAX.text(), "1");
  EXPECT_EQ(disp().NomeFile, "Nuovo documento");
  const QImage drawn = disp().Picture1Surface.image().copy();
  EXPECT_FALSE(Blank(drawn));
  UserClick(disp().widget(), CentreOf(disp().BUTTAGGI));
  EXPECT_EQ(disp().Picture1Surface.image(), drawn);
}

// The page boxes show the largest page number the loader takes, 999, whole: the last page
// of a document of 999 pages, at the window's design size.
TEST_F(SperlinwTest, ThePageBoxesShowTheLargestPageCountWhole) {
  Start(999);
  disp().PagUltima();
  ASSERT_EQ(disp().BOXPAGNUM.text(), "999");
  ASSERT_EQ(disp().BOXPAGMAX.text(), "999");
  EXPECT_EQ(ShowsWhole(disp().BOXPAGNUM), "");
  EXPECT_EQ(ShowsWhole(disp().BOXPAGMAX), "");
}

TEST_F(SperlinwTest, VerticalStepsStayWithinTheirBounds) {
  Start(1);
  const struct {
    int from;
    int key;
    int to;
  } cases[] = {
      {14998, Down, 15998}, {15998, Down, 15999}, {15999, Down, 15999}, {1001, Up, 1}, {1000, Up, 0}, {999, Up, 0},
  };
  for (const auto& c : cases) {
    disp().Vscroll1.setValue(c.from);
    disp().keyStroke(c.key);
    EXPECT_EQ(disp().Vscroll1.value(), c.to) << c.from;
    EXPECT_EQ(disp().Picture1Box.top(), 150 - c.to);
    EXPECT_EQ(disp().Text1.text(), std::to_string(c.to));
  }
}

TEST_F(SperlinwTest, HorizontalStepsStopShortOfTheBounds) {
  Start(1);
  disp().userResize(3000, 3000);  // the page is wider than the window: Scroll enabled
  ASSERT_TRUE(disp().Scroll.enabled());
  const struct {
    int from;
    int key;
    int to;
  } cases[] = {{19946, Right, 19996}, {19996, Right, 19996}, {19947, Right, 19947},
               {51, Left, 1},         {50, Left, 50},        {100, Right, 150}};
  for (const auto& c : cases) {
    disp().Scroll.setValue(c.from);
    disp().keyStroke(c.key);
    EXPECT_EQ(disp().Scroll.value(), c.to) << c.from;
    EXPECT_EQ(disp().Picture1Box.left(), 150 - c.to);
  }
  disp().Combo1.setListIndex(6);  // 75: CalcRatio disables the bar
  EXPECT_FALSE(disp().Scroll.enabled());
  disp().keyStroke(Right);
  EXPECT_EQ(disp().Scroll.value(), 150);
}

TEST_F(SperlinwTest, ClicksOnThePageZoomInAndOut) {
  Start(1);
  for (int i = 0; i < 10; ++i) disp().Picture1Box.userMouseDown(1, 0, 100, 100);
  EXPECT_EQ(disp().Combo1.text(), "150");
  EXPECT_DOUBLE_EQ(engine().Ratio, 150.0 / 120);
  EXPECT_DOUBLE_EQ(disp().Picture1Box.width(), 11900 * 150.0 / 120);
  disp().Combo1.setListIndex(0);
  disp().Picture1Box.userMouseDown(2, 0, 100, 100);
  EXPECT_EQ(disp().Combo1.text(), "30");
  disp().Picture1Box.userMouseDown(4, 0, 100, 100);
  EXPECT_EQ(disp().Combo1.text(), "30");
  // Print scale: the next print run only.
  disp().ComboZoom.userSelect(6);
  EXPECT_DOUBLE_EQ(engine().ScalaStampa, 0.5);
}

TEST_F(SperlinwTest, GridButtonSwitchesTheGrid) {
  Start(1);
  EXPECT_EQ(disp().PrintGriglia(), "");
  disp().BUTTGRIG.userClick();
  EXPECT_EQ(disp().PrintGriglia(), "S");
  disp().BUTTGRIG.userClick();
  EXPECT_EQ(disp().PrintGriglia(), "N");
}

TEST_F(SperlinwTest, LayoutFollowsTheWindowSize) {
  Start(1);
  const struct { double W, H; } sizes[] = {{2501, 2501}, {10755, 7200}, {16000, 11000}};
  for (const auto& s : sizes) {
    disp().userResize(s.W, s.H);
    ASSERT_EQ(disp().width(), s.W);
    EXPECT_EQ(disp().Frame1.width(), s.W - 625);
    EXPECT_EQ(disp().Frame1.height(), s.H - 1660);
    EXPECT_EQ(disp().Frame2.width(), s.W - 375);
    EXPECT_EQ(disp().Frame2.height(), s.H - 1310);
    EXPECT_EQ(disp().Vscroll1.left(), s.W - 380);
    EXPECT_EQ(disp().Vscroll1.height(), s.H - 1300);
    EXPECT_EQ(disp().Scroll.top(), s.H - 940);
    EXPECT_EQ(disp().Scroll.width(), s.W - 375);
    EXPECT_EQ(disp().Scroll.enabled(), disp().Picture1Box.width() > s.W);
  }
  EXPECT_EQ(disp().BUTTAGGI.left(), 4350);
  EXPECT_EQ(disp().BOXPAGMAX.left(), 2175);
  EXPECT_EQ(disp().ComboZoom.left(), 4785);
  EXPECT_EQ(disp().Combo1.left(), 5760);
  // 2500 twips high: nothing moves.
  disp().userResize(9000, 2500);
  EXPECT_EQ(disp().Frame1.width(), 16000 - 625);
}

TEST_F(SperlinwTest, WheelStepsOncePerEventInItsDirection) {
  Start(1);
  disp().Vscroll1.setValue(5000);
  const struct {
    int delta;
    Qt::KeyboardModifiers modifiers;
    int to;
  } cases[] = {{120, Qt::NoModifier, 4000},
               {-120, Qt::NoModifier, 5000},
               {240, Qt::NoModifier, 4000},
               {0, Qt::NoModifier, 5000},
               {-120, Qt::ControlModifier | Qt::ShiftModifier, 6000}};
  for (const auto& c : cases) {
    disp().wheel(c.delta, c.modifiers, QPoint(300, 300));
    EXPECT_EQ(disp().Vscroll1.value(), c.to) << c.delta;
  }
  sperlinw::scrollmouse::HookWheel(disp());  // hooked already: still one step per event
  disp().wheel(120, Qt::NoModifier, QPoint(300, 300));
  EXPECT_EQ(disp().Vscroll1.value(), 5000);
  disp().Vscroll1.setValue(0);
  disp().wheel(120, Qt::NoModifier, QPoint(300, 300));
  EXPECT_EQ(disp().Picture1Box.top(), 150);  // at 0 upwards the page stays where it is
}

// A wheel step over the lists and scroll bars only scrolls the page by one step: the print
// scale, the zoom and the horizontal bar stay as they are.
TEST_F(SperlinwTest, WheelOverAListOrScrollBarOnlyMovesThePage) {
  Start(1);
  disp().userResize(9000, 6000);  // the page is wider than the window: Scroll enabled
  disp().Scroll.setValue(500);
  forms::Control* under[] = {&disp().ComboZoom, &disp().Combo1,      &disp().Vscroll1,
                             &disp().Scroll,    &disp().Picture1Box, &disp().BOXPAGNUM};
  for (forms::Control* c : under) {
    disp().Vscroll1.setValue(5000);
    const QPoint centre = c->widget()->mapTo(disp().widget(), c->widget()->rect().center());
    ASSERT_EQ(disp().widget()->childAt(centre), c->widget()) << c->name();
    for (int delta : {-120, 120, -120}) disp().wheel(delta, Qt::NoModifier, centre);
    EXPECT_EQ(disp().Vscroll1.value(), 6000) << c->name();
    EXPECT_EQ(disp().Picture1Box.top(), 150 - 6000) << c->name();
    EXPECT_EQ(disp().ComboZoom.text(), "95") << c->name();
    EXPECT_DOUBLE_EQ(engine().ScalaStampa, 0.95) << c->name();
    EXPECT_EQ(disp().Combo1.text(), "95") << c->name();
    EXPECT_DOUBLE_EQ(engine().Ratio, 95.0 / 120) << c->name();
    EXPECT_EQ(disp().Scroll.value(), 500) << c->name();
  }
}

// A list that has the keyboard focus takes the wheel, wherever the pointer is, and the page
// does not move; with the focus elsewhere the wheel scrolls the page.
TEST_F(SperlinwTest, AListWithTheFocusTakesTheWheel) {
  Start(1);
  Activate(disp());
  const struct {
    forms::Control& focus;
    forms::Control& under;
    const char* zoom;
    const char* scale;
    int scroll;
  } cases[] = {
      {disp().Combo1, disp().Combo1, "100", "95", 0},
      {disp().Combo1, disp().Picture1Box, "110", "95", 0},
      {disp().ComboZoom, disp().Combo1, "110", "90", 0},
      {disp().BOXPAGNUM, disp().Combo1, "110", "90", 1000},
  };
  for (const auto& c : cases) {
    disp().Vscroll1.setValue(0);
    c.focus.SetFocus();
    disp().wheel(-120, Qt::NoModifier, CentreOf(c.under));
    EXPECT_EQ(disp().Combo1.text(), c.zoom) << c.focus.name() << " over " << c.under.name();
    EXPECT_EQ(disp().ComboZoom.text(), c.scale) << c.focus.name() << " over " << c.under.name();
    EXPECT_EQ(disp().Vscroll1.value(), c.scroll) << c.focus.name() << " over " << c.under.name();
    EXPECT_TRUE(c.focus.hasFocus()) << c.focus.name() << " over " << c.under.name();
  }
}

// Without the hook a wheel step reaches the widget under the pointer: a list acts on it
// only while it has the keyboard focus, and otherwise stays as it is.
TEST_F(SperlinwTest, WithoutTheHookTheWheelChangesAListOnlyWithTheFocus) {
  Start(1);
  sperlinw::scrollmouse::UnhookWheel();
  Activate(disp());
  const struct {
    forms::ComboBox& list;
    forms::Control& focus;
    const char* shown;
    double scale, ratio;
  } cases[] = {
      {disp().ComboZoom, disp().BOXPAGNUM, "95", 0.95, 95.0 / 120},
      {disp().Combo1, disp().BOXPAGNUM, "95", 0.95, 95.0 / 120},
      {disp().ComboZoom, disp().ComboZoom, "90", 0.90, 95.0 / 120},  // one notch towards the user: next item
      {disp().Combo1, disp().Combo1, "100", 0.90, 100.0 / 120},
  };
  for (const auto& c : cases) {
    c.focus.SetFocus();
    disp().wheel(-120, Qt::NoModifier, CentreOf(c.list));
    EXPECT_EQ(c.list.text(), c.shown) << c.list.name() << " focus " << c.focus.name();
    EXPECT_DOUBLE_EQ(engine().ScalaStampa, c.scale) << c.list.name() << " focus " << c.focus.name();
    EXPECT_DOUBLE_EQ(engine().Ratio, c.ratio) << c.list.name() << " focus " << c.focus.name();
    EXPECT_TRUE(c.focus.hasFocus()) << c.list.name() << " focus " << c.focus.name();
  }
}

// With a list dropped down, the keys still go through the window's key preview first:
// PgDn and PgUp change page, the list does not move, and Esc ends the program.
TEST_F(SperlinwTest, KeysReachTheKeyPreviewWhileAListIsDroppedDown) {
  Start(3);
  for (forms::ComboBox* list : {&disp().Combo1, &disp().ComboZoom}) {
    auto* combo = static_cast<QComboBox*>(list->widget());
    combo->showPopup();
    QWindow* popup = combo->view()->window()->windowHandle();
    ASSERT_NE(popup, nullptr) << list->name();
    ASSERT_TRUE(combo->view()->isVisible()) << list->name();
    QTest::keyClick(popup, Qt::Key_PageDown);
    EXPECT_EQ(engine().PagCorrente, 2) << list->name();
    QTest::keyClick(popup, Qt::Key_PageUp);
    EXPECT_EQ(engine().PagCorrente, 1) << list->name();
    EXPECT_EQ(disp().Combo1.text(), "95") << list->name();
    EXPECT_EQ(disp().ComboZoom.text(), "95") << list->name();
    combo->hidePopup();
  }
  auto* combo = static_cast<QComboBox*>(disp().Combo1.widget());
  combo->showPopup();
  QTest::keyClick(combo->view()->window()->windowHandle(), Qt::Key_Escape);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(sperlinw::scrollmouse::Hooked());
}

TEST_F(SperlinwTest, RealQtInputTakesTheSamePaths) {
  Start(3);
  QTest::mouseClick(disp().Picture1Box.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  EXPECT_EQ(disp().Combo1.text(), "100");
  QTest::mouseClick(disp().BUTTGRIG.widget(), Qt::LeftButton);
  EXPECT_EQ(disp().PrintGriglia(), "S");
  QTest::keyClick(disp().widget()->windowHandle(), Qt::Key_PageDown);
  EXPECT_EQ(engine().PagCorrente, 2);
  QTest::keyClick(disp().widget()->windowHandle(), Qt::Key_Down);
  EXPECT_EQ(disp().Vscroll1.value(), 1000);
  disp().setEnabled(false);  // a disabled window takes nothing
  QTest::mouseClick(disp().BUTTGRIG.widget(), Qt::LeftButton);
  QTest::keyClick(disp().widget()->windowHandle(), Qt::Key_PageDown);
  disp().wheel(-120);
  EXPECT_EQ(disp().PrintGriglia(), "S");
  EXPECT_EQ(engine().PagCorrente, 2);
  EXPECT_EQ(disp().Vscroll1.value(), 1000);
}

TEST_F(SperlinwTest, EscEndsTheProgramAfterUnhookingTheWheel) {
  Start(1);
  disp().keyStroke(Escape);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(sperlinw::scrollmouse::Hooked());
  EXPECT_FALSE(disp().visible());
  sperlinw::scrollmouse::UnhookWheel();  // a second unhook does nothing
  EXPECT_FALSE(sperlinw::scrollmouse::Hooked());
}

TEST_F(SperlinwTest, EveryWayOfClosingThePreviewEndsTheProgramUnhooked) {
  const struct {
    const char* way;
    std::function<void(sperlinw::FormDisp&)> close;
  } cases[] = {
      {"Esc", [](sperlinw::FormDisp& d) { d.keyStroke(Escape); }},
      {"exit button", [](sperlinw::FormDisp& d) { d.BUTTEXIT.userClick(); }},
      {"close command", [](sperlinw::FormDisp& d) { d.userClose(); }},
  };
  for (const auto& c : cases) {
    forms::resetProgramEnded();
    ends = 0;
    Start(1);
    ASSERT_TRUE(sperlinw::scrollmouse::Hooked());
    c.close(disp());
    EXPECT_EQ(ends, 1) << c.way;
    EXPECT_FALSE(sperlinw::scrollmouse::Hooked()) << c.way;
    EXPECT_FALSE(disp().visible()) << c.way;
    program.reset();
  }
}

TEST_F(SperlinwTest, F3OpensThePrinterDialogAndDisablesThePreview) {
  printerList = {{"A", "cups-pdf:/A"}};
  Start(2);
  disp().keyStroke(forms::vk::F3);
  EXPECT_TRUE(dialog().visible());
  EXPECT_TRUE(dialog().enabled());
  EXPECT_FALSE(disp().enabled());
  disp().keyStroke(Next);  // the preview takes no input meanwhile
  EXPECT_EQ(engine().PagCorrente, 1);
  dialog().keyStroke(Escape);
  EXPECT_FALSE(dialog().visible());
  EXPECT_TRUE(disp().enabled());
}

TEST_F(SperlinwTest, HelpWindowShowsTheNameItWasLoadedWith) {
  Start(1);
  disp().keyStroke(forms::vk::F1);
  ASSERT_TRUE(help().visible());
  EXPECT_TRUE(disp().enabled());
  EXPECT_EQ(help().lblhelp1.caption(), "Nome file: Fattura di prova");
  EXPECT_EQ(help().lblhelp2.caption(), "F3       :   Stampa");
  EXPECT_EQ(help().lblhelp5.caption(), "Esc      : Esci dal programma");
  disp().NomeFile = "Altro";
  disp().BUTTHELP.userClick();  // loaded already: shown again as it was
  EXPECT_EQ(help().lblhelp1.caption(), "Nome file: Fattura di prova");
  help().keyStroke(Escape);
  EXPECT_FALSE(help().loaded());
  disp().BUTTHELP.userClick();
  EXPECT_EQ(help().lblhelp1.caption(), "Nome file: Altro");
}

// A window that is shown takes the keys, also on an X display without a window manager
// (where only the program gives a window the input focus): F1 opens the help, and Esc then
// closes the help alone; F3 opens the printer dialog, and Esc then hands back to the preview.
TEST_F(SperlinwTest, AShownWindowTakesTheKeys) {
  printerList = {{"A", "cups-pdf:/A"}};
  Start(2);
  ASSERT_EQ(OnTopWithTheFocus(disp().widget(), {}), "") << "the preview at start";
  const struct {
    const char* key;
    Qt::Key qtKey;
    forms::Window& window;
  } cases[] = {{"F1", Qt::Key_F1, help()}, {"F3", Qt::Key_F3, dialog()}};
  for (const auto& c : cases) {
    UserKey(c.key, c.qtKey);
    ASSERT_TRUE(c.window.visible()) << c.key;
    EXPECT_EQ(OnTopWithTheFocus(c.window.widget(), {disp().widget()}), "") << c.key;
    UserKey("Escape", Qt::Key_Escape);
    EXPECT_FALSE(c.window.visible()) << c.key;
    EXPECT_EQ(ends, 0) << c.key;
    EXPECT_TRUE(disp().visible() && disp().enabled()) << c.key;
    EXPECT_EQ(OnTopWithTheFocus(disp().widget(), {}), "") << c.key << ": the preview after Esc";
  }
  EXPECT_FALSE(help().loaded());
}

// A window shown again comes to the front with the input focus, also on an X display
// without a window manager, where the X server keeps a window mapped again at its old place
// in the stack: the printer dialog reopened (F3, Esc, F3; after a print), and the help left
// open behind the preview, brought forward by F1 and by the help button.
TEST_F(SperlinwTest, AShownWindowComesToTheFront) {
  printerList = {{"A", "cups-pdf:/A"}};
  Start(2);
  ASSERT_EQ(OnTopWithTheFocus(disp().widget(), {}), "") << "the preview at start";
  UserKey("F3", Qt::Key_F3);
  UserKey("Escape", Qt::Key_Escape);
  ASSERT_FALSE(dialog().visible());
  UserKey("F3", Qt::Key_F3);
  EXPECT_EQ(OnTopWithTheFocus(dialog().widget(), {disp().widget()}), "") << "F3, Esc, F3";
  dialog().PRTCOPY[0]->setText("1");
  UserKey("F3", Qt::Key_F3);  // prints, and hands back
  EXPECT_EQ(printer.jobs, (std::vector<std::string>{"A:12"}));
  ASSERT_FALSE(dialog().visible());
  UserKey("F3", Qt::Key_F3);
  EXPECT_EQ(OnTopWithTheFocus(dialog().widget(), {disp().widget()}), "") << "F3 after a print";
  UserKey("Escape", Qt::Key_Escape);

  const struct {
    const char* what;
    std::function<void()> open;
  } help_openings[] = {{"F1", [] { UserKey("F1", Qt::Key_F1); }},
                       {"help button", [this] { disp().BUTTHELP.userClick(); }}};
  UserKey("F1", Qt::Key_F1);
  for (const auto& h : help_openings) {
    disp().SetFocus();  // the user goes back to the preview: the help lies behind it
    ASSERT_EQ(OnTopWithTheFocus(disp().widget(), {help().widget()}), "") << h.what;
    h.open();
    EXPECT_EQ(OnTopWithTheFocus(help().widget(), {disp().widget()}), "") << h.what;
  }
}

// A page button that has the focus and is disabled hands the focus to the page button of the
// other direction, never on to "Exit": Tab to the next-page button and the page keys to the
// last page and back; a click on the last-page button and on the first-page button.
TEST_F(SperlinwTest, AFocusedPageButtonDisabledHandsTheFocusToTheOtherOne) {
  Start(3);
  TabTo(disp().BUTTPAGDX);
  const struct {
    const char* key;
    Qt::Key qtKey;
    int page;
    const forms::Control& focused;
  } keys[] = {{"Next", Qt::Key_PageDown, 2, disp().BUTTPAGDX},
              {"Next", Qt::Key_PageDown, 3, disp().BUTTPAGSX},
              {"Prior", Qt::Key_PageUp, 2, disp().BUTTPAGSX},
              {"Prior", Qt::Key_PageUp, 1, disp().BUTTPAGDX}};
  for (const auto& k : keys) {
    UserKey(k.key, k.qtKey);
    EXPECT_EQ(engine().PagCorrente, k.page) << k.key;
    EXPECT_TRUE(k.focused.hasFocus()) << k.key << " to page " << k.page << ": not on " << k.focused.name();
  }
  UserClick(disp().widget(), CentreOf(disp().BUTTULTIPAGI));
  EXPECT_EQ(engine().PagCorrente, 3);
  EXPECT_TRUE(disp().BUTTPRIMPAGI.hasFocus()) << "the last-page button clicked";
  UserClick(disp().widget(), CentreOf(disp().BUTTPRIMPAGI));
  EXPECT_EQ(engine().PagCorrente, 1);
  EXPECT_TRUE(disp().BUTTULTIPAGI.hasFocus()) << "the first-page button clicked";
  EXPECT_FALSE(disp().BUTTEXIT.hasFocus());
  EXPECT_EQ(ends, 0);
}

// While the printer dialog keeps the preview disabled it is transient for the preview and
// stays above it with the keyboard: a click on the preview, or the preview activated from
// outside the program (a task switch), brings the dialog forward again. On an X display with
// and without a window manager, in the X server's own view.
TEST_F(SperlinwTest, TheDisabledPreviewStaysUnderThePrinterDialog) {
  printerList = {{"A", "cups-pdf:/A"}};
  Start(2);
  ASSERT_EQ(OnTopWithTheFocus(disp().widget(), {}), "") << "the preview at start";
  UserKey("F3", Qt::Key_F3);
  ASSERT_TRUE(dialog().visible());
  ASSERT_FALSE(disp().enabled());
  EXPECT_EQ(TransientFor(dialog().widget()), disp().widget()->winId());
  EXPECT_EQ(OnTopWithTheFocus(dialog().widget(), {disp().widget()}), "") << "F3";
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"a click on the preview",
       [this] { UserClick(disp().widget(), UncoveredPoint(disp().widget(), {dialog().widget()})); }},
      {"the preview activated from outside",
       [this] { ActivateFromOutside(disp().widget()->winId(), disp().widget()->windowHandle()); }},
  };
  for (const auto& c : cases) {
    c.act();
    EXPECT_EQ(OnTopWithTheFocus(dialog().widget(), {disp().widget()}), "") << c.what;
    EXPECT_FALSE(disp().enabled()) << c.what;
  }
  UserKey("Escape", Qt::Key_Escape);  // the dialog still takes the keys
  EXPECT_FALSE(dialog().visible());
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(OnTopWithTheFocus(disp().widget(), {}), "") << "the preview after Esc";
  EXPECT_EQ(TransientFor(dialog().widget()), 0u);
}

// A print that ends while the user is in another program: the dialog hands back to the
// preview, which neither rises over that program nor takes its keyboard (on an X display,
// with and without a window manager; the program reads no events during the print). Back in
// the preview, the user has it with the keyboard as before.
TEST_F(SperlinwTest, AWindowShownTakesNoKeyboardFromAnotherProgram) {
  if (!XServer()) GTEST_SKIP() << "another program needs an X display";
  printerList = {{"A", "cups-pdf:/A"}};
  Start(2);
  UserKey("F3", Qt::Key_F3);
  ASSERT_EQ(OnTopWithTheFocus(dialog().widget(), {disp().widget()}), "");
  dialog().PRTCOPY[0]->setText("1");
  testsupport::OtherProgram other;
  ASSERT_NE(other.window(), 0u);
  ActivateFromOutside(other.window());
  ASSERT_TRUE(testsupport::XServerComesTo(
      [&](const XServerView& x) { return x.active == other.window() && x.focus == other.window(); }));
  dialog().keyStroke(forms::vk::F3);  // the print, then the hand-back, before any event is read
  EXPECT_EQ(printer.jobs, (std::vector<std::string>{"A:12"}));
  EXPECT_FALSE(dialog().visible());
  EXPECT_TRUE(disp().enabled());
  QTest::qWait(500);
  const std::optional<XServerView> x = XServer();
  ASSERT_TRUE(x);
  EXPECT_EQ(x->active, other.window());
  EXPECT_EQ(x->focus, other.window());
  EXPECT_GT(x->place(other.window()), x->place(disp().widget()->winId()));
  ActivateFromOutside(disp().widget()->winId());
  EXPECT_EQ(OnTopWithTheFocus(disp().widget(), {}), "") << "the preview activated again";
  UserKey("Next", Qt::Key_PageDown);
  EXPECT_EQ(engine().PagCorrente, 2);
}

// Enter on the help window's focused "&Esci" presses it: the help closes, the program runs on.
TEST_F(SperlinwTest, EnterOnTheFocusedExitButtonClosesTheHelp) {
  Start(1);
  disp().keyStroke(forms::vk::F1);
  ASSERT_TRUE(help().visible());
  help().cmdesci.SetFocus();
  help().keyStroke(forms::vk::Return, 0, '\r');
  EXPECT_FALSE(help().loaded());
  EXPECT_FALSE(help().visible());
  EXPECT_EQ(ends, 0);
}

// Every line of the help is one line of its label, the longest first line included: a
// document name of 40 characters after "Nome file: ".
TEST_F(SperlinwTest, EachHelpLineShowsWholeOnOneLine) {
  Start(1, "Contratto di assistenza tecnica n. 12345");  // 40 characters
  ASSERT_EQ(disp().NomeFile.size(), 40u);
  disp().keyStroke(forms::vk::F1);
  for (forms::Label* line :
       {&help().lblhelp1, &help().lblhelp2, &help().lblhelp3, &help().lblhelp4, &help().lblhelp5}) {
    auto* label = static_cast<QLabel*>(line->widget());
    const QFontMetrics metrics(label->font(), label);
    EXPECT_FALSE(label->wordWrap()) << line->name();
    EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width()) << line->name();
    EXPECT_LE(metrics.height(), label->contentsRect().height()) << line->name();
    EXPECT_LT(label->heightForWidth(label->width()), 2 * metrics.lineSpacing()) << line->name();
  }
  EXPECT_EQ(help().lblhelp1.caption(), "Nome file: Contratto di assistenza tecnica n. 12345");
}

}  // namespace
}  // namespace sperlinw_test
