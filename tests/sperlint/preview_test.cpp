// sperlint's preview window: start-up on the fixed file, captions, grid caption cycle,
// button row layout, zoom table, and what it leaves out (keys, wheel, page entry, click
// zoom, first/last/help buttons).
#include "platform/forms/Keys.h"
#include "tests/sperlint/Fixture.h"

namespace sperlint_test {
namespace {

TEST_F(SperlintTest, StartsOnTheFixedFileAtPrintScaleOneAndZoom95) {
  forms::setScreenWidthTwipsForTests(15360);  // no screen test: 95 on this screen too
  Start(1);
  EXPECT_TRUE(disp().visible());
  EXPECT_EQ(disp().cmdfile(), "");
  EXPECT_EQ(disp().caption(), "Quintrel \\\\ Anteprima di Stampa \\ Fattura di prova");
  EXPECT_EQ(disp().ComboZoom.text(), "100");
  EXPECT_DOUBLE_EQ(engine().ScalaStampa, 1.0);
  EXPECT_EQ(disp().Combo1.text(), "95");
  EXPECT_DOUBLE_EQ(engine().Ratio, 0.95);
  EXPECT_DOUBLE_EQ(disp().Picture1Surface.WidthTwips(), 11900 * 0.95);
  EXPECT_EQ(disp().BOXPAGNUM.text(), "1");
  EXPECT_EQ(disp().BOXPAGMAX.text(), "1");
  EXPECT_FALSE(disp().BUTTPAGSX.enabled());  // one page: both page buttons off
  EXPECT_FALSE(disp().BUTTPAGDX.enabled());
  EXPECT_FALSE(disp().keyPreview());
  EXPECT_FALSE(sperlinw::scrollmouse::Hooked());
  EXPECT_FALSE(program->hasFormAiuto());
  EXPECT_FALSE(disp().Text1.visible());
  EXPECT_EQ(disp().clientWidth(), 9480);

  const struct {
    forms::CommandButton& button;
    const char* caption;
    const char* toolTip;
  } buttons[] = {
      {disp().BUTTPRNT, "Stampa", "Stampare il documento"},
      {disp().BUTTGRIG, "Griglia", "Griglia per facilitare il posizionamento degli oggetti sulla pagina ON/OFF"},
      {disp().BUTTPAGSX, "SX", ""},
      {disp().BUTTPAGDX, "DX", ""},
      {disp().BUTTEXIT, "Exit", "Uscita da Sperlinta"},
      {disp().BUTTAGGI, "Aggiorna", "Per aggiornare la visualizzazione con i nuovi dati creati da Quintrel"},
  };
  for (const auto& b : buttons) {
    EXPECT_EQ(b.button.caption(), b.caption);
    EXPECT_EQ(b.button.toolTip(), b.toolTip) << b.caption;
    EXPECT_TRUE(b.button.visible()) << b.caption;
  }
  for (auto* b : {&disp().BUTTPRIMPAGI, &disp().BUTTULTIPAGI, &disp().BUTTHELP})
    EXPECT_FALSE(b->visible()) << b->name();
  EXPECT_EQ(disp().BOXPAGNUM.toolTip(), "");
  EXPECT_EQ(disp().Combo1.listCount(), 18);
  EXPECT_EQ(disp().Combo1.list(17), "200");
}

TEST_F(SperlintTest, AMissingFixedFileIsCreatedEmptyAndShownAsOnePage) {
  std::filesystem::remove(file);
  StartProgram();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  EXPECT_EQ(disp().BOXPAGMAX.text(), "1");
  EXPECT_EQ(disp().caption(), "Quintrel \\\\ Anteprima di stampa");
  EXPECT_EQ(disp().NomeFile, "");
}

TEST_F(SperlintTest, PageButtonsMoveAndDisableAtTheEnds) {
  Start(3);
  EXPECT_FALSE(disp().BUTTPAGSX.enabled());
  EXPECT_TRUE(disp().BUTTPAGDX.enabled());
  disp().BUTTPAGDX.userClick();
  disp().BUTTPAGDX.userClick();
  EXPECT_EQ(engine().PagCorrente, 3);
  EXPECT_EQ(disp().BOXPAGNUM.text(), "3");
  EXPECT_TRUE(disp().BUTTPAGSX.enabled());
  EXPECT_FALSE(disp().BUTTPAGDX.enabled());
  disp().BUTTPAGSX.userClick();
  EXPECT_EQ(engine().PagCorrente, 2);
}

// Enter or Space on a focused page button, page after page: when the button is disabled at
// the end, the focus goes to the other page button, never on to "Exit", so the next key
// pages back and the program runs on. Real keys: Tab to "DX", then the key six times.
TEST_F(SperlintTest, EnterOrSpaceOnAPageButtonPagesBackAndForthAndNeverExits) {
  const struct {
    const char* key;
    Qt::Key qtKey;
  } keys[] = {{"Return", Qt::Key_Return}, {"space", Qt::Key_Space}};
  for (const auto& k : keys) {
    forms::resetProgramEnded();
    Start(3);
    TabTo(disp().BUTTPAGDX);
    const struct {
      int page;
      const forms::Control& focused;
    } steps[] = {{2, disp().BUTTPAGDX}, {3, disp().BUTTPAGSX}, {2, disp().BUTTPAGSX},
                 {1, disp().BUTTPAGDX}, {2, disp().BUTTPAGDX}, {3, disp().BUTTPAGSX}};
    for (const auto& s : steps) {
      testsupport::UserKey(k.key, k.qtKey);
      EXPECT_EQ(engine().PagCorrente, s.page) << k.key;
      EXPECT_TRUE(s.focused.hasFocus()) << k.key << " to page " << s.page << ": not on " << s.focused.name();
    }
    EXPECT_EQ(ends, 0) << k.key;
    program.reset();
  }
}

// On page 3 of 3 (reached with Enter on "DX") the file is rewritten as a one-page document:
// "Aggiorna" (Tab to it, Enter) shows page 1 of 1 drawn, as a second refresh would.
TEST_F(SperlintTest, ARefreshAfterTheFileShrankDrawsPageOne) {
  Start(3);
  TabTo(disp().BUTTPAGDX);
  testsupport::UserKey("Return", Qt::Key_Return);
  testsupport::UserKey("Return", Qt::Key_Return);
  ASSERT_EQ(engine().PagCorrente, 3);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << sperlinw_test::Document(1, "Nuovo documento");
  TabTo(disp().BUTTAGGI);
  testsupport::UserKey("Return", Qt::Key_Return);
  EXPECT_EQ(disp().BOXPAGNUM.text(), "1");
  EXPECT_EQ(disp().BOXPAGMAX.text(), "1");
  EXPECT_EQ(disp().NomeFile, "Nuovo documento");
  const QImage drawn = disp().Picture1Surface.image().copy();
  EXPECT_FALSE(Blank(drawn));
  testsupport::UserKey("Return", Qt::Key_Return);
  EXPECT_EQ(disp().Picture1Surface.image(), drawn);
  EXPECT_EQ(ends, 0);
}

// The page boxes show the largest page number the loader takes, 999, whole: the last page
// of a document of 999 pages, at the window's design size.
TEST_F(SperlintTest, ThePageBoxesShowTheLargestPageCountWhole) {
  Start(999);
  for (int k = 1; k < 999; ++k) disp().BUTTPAGDX.userClick();
  ASSERT_EQ(disp().BOXPAGNUM.text(), "999");
  ASSERT_EQ(disp().BOXPAGMAX.text(), "999");
  EXPECT_EQ(ShowsWhole(disp().BOXPAGNUM), "");
  EXPECT_EQ(ShowsWhole(disp().BOXPAGMAX), "");
}

TEST_F(SperlintTest, KeysWheelTypingAndClicksOnThePageDoNothing) {
  Start(3);
  const long loads = engine().loaderStats().loads;
  for (int key : {forms::vk::Next, forms::vk::F3, forms::vk::F1, forms::vk::Escape, forms::vk::Down}) {
    disp().keyStroke(key);
  }
  disp().wheel(-120);
  EXPECT_EQ(engine().PagCorrente, 1);
  EXPECT_TRUE(dialog().loaded() == false);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(disp().Vscroll1.value(), 0);
  EXPECT_EQ(engine().loaderStats().loads, loads);

  disp().BOXPAGNUM.SetFocus();
  disp().BOXPAGNUM.setText("");
  disp().typeText("2x\r");  // the box takes the text, no page entry, no beep
  EXPECT_EQ(disp().BOXPAGNUM.text(), "2x");
  EXPECT_EQ(engine().PagCorrente, 1);
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(boxes.empty());

  disp().Picture1Box.userMouseDown(1, 0, 100, 100);
  EXPECT_EQ(disp().Combo1.text(), "95");
}

// The shared preview opens its help window only where the program has one: sperlint has
// none, so the help key, reached once key preview is on, does nothing (and does not crash).
TEST_F(SperlintTest, TheHelpKeyOpensNothingWithoutAHelpWindow) {
  Start(1);
  ASSERT_FALSE(program->hasFormAiuto());
  disp().setKeyPreview(true);
  disp().keyStroke(forms::vk::F1);
  EXPECT_TRUE(disp().visible());
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(boxes.empty());
}

// The program has no wheel handling: a wheel step over a list that has no keyboard focus
// changes nothing (not the print scale of the next print, not the zoom); with the focus the
// list moves to its next item, as a Windows list does.
TEST_F(SperlintTest, TheWheelChangesAListOnlyWithTheFocus) {
  Start(1);
  Activate(disp());
  const struct {
    forms::ComboBox& list;
    forms::Control& focus;
    const char* scaleShown;
    const char* zoomShown;
    double scale, ratio;
  } cases[] = {
      {disp().ComboZoom, disp().BUTTAGGI, "100", "95", 1.0, 0.95},
      {disp().Combo1, disp().BUTTAGGI, "100", "95", 1.0, 0.95},
      {disp().ComboZoom, disp().ComboZoom, "98", "95", 0.98, 0.95},
      {disp().Combo1, disp().Combo1, "98", "100", 0.98, 1.0},
  };
  for (const auto& c : cases) {
    c.focus.SetFocus();
    disp().wheel(-120, Qt::NoModifier, CentreOf(c.list));
    EXPECT_EQ(disp().ComboZoom.text(), c.scaleShown) << c.list.name() << " focus " << c.focus.name();
    EXPECT_EQ(disp().Combo1.text(), c.zoomShown) << c.list.name() << " focus " << c.focus.name();
    EXPECT_DOUBLE_EQ(engine().ScalaStampa, c.scale) << c.list.name() << " focus " << c.focus.name();
    EXPECT_DOUBLE_EQ(engine().Ratio, c.ratio) << c.list.name() << " focus " << c.focus.name();
  }
}

TEST_F(SperlintTest, GridCaptionNamesTheNextClick) {
  Start(1);
  const QImage plain = disp().Picture1Surface.image().copy();
  disp().BUTTGRIG.userClick();
  EXPECT_EQ(disp().BUTTGRIG.caption(), "No Griglia");
  EXPECT_EQ(disp().PrintGriglia(), "S");
  EXPECT_NE(disp().Picture1Surface.image(), plain);  // the grid is drawn
  disp().BUTTGRIG.userClick();
  EXPECT_EQ(disp().BUTTGRIG.caption(), "Griglia");
  EXPECT_EQ(disp().PrintGriglia(), "N");
  EXPECT_EQ(disp().Picture1Surface.image(), plain);
}

TEST_F(SperlintTest, ButtonRowIsSevenUnitsOfTheWindowWidth) {
  Start(1);
  for (double W : {2600.0, 7125.0, 9605.0, 16000.0}) {
    disp().userResize(W, 6000);
    ASSERT_EQ(disp().width(), W);
    const double U = static_cast<float>((W - 125) / 7);
    EXPECT_NEAR(U, sperlint::FixedHooks::RowUnit(W), 1e-9);
    for (auto* c : std::initializer_list<forms::Control*>{&disp().BUTTPRNT, &disp().BUTTGRIG, &disp().BUTTEXIT,
                                                          &disp().BUTTAGGI, &disp().ComboZoom, &disp().Combo1})
      EXPECT_NEAR(c->width(), U, 1e-3) << c->name() << " at " << W;
    for (auto* c : std::initializer_list<forms::Control*>{&disp().BUTTPAGSX, &disp().BOXPAGNUM, &disp().BOXPAGMAX,
                                                          &disp().BUTTPAGDX})
      EXPECT_NEAR(c->width(), U / 4, 1e-3) << c->name() << " at " << W;
    const struct {
      forms::Control& control;
      double units;
    } lefts[] = {{disp().BUTTGRIG, 1},    {disp().BUTTPAGSX, 2},    {disp().BOXPAGNUM, 2.25},
                 {disp().BOXPAGMAX, 2.5}, {disp().BUTTPAGDX, 2.75}, {disp().BUTTEXIT, 3},
                 {disp().BUTTAGGI, 4},    {disp().ComboZoom, 5},    {disp().Combo1, 6}};
    for (const auto& l : lefts) EXPECT_NEAR(l.control.left(), l.units * U, 1e-3) << l.control.name() << " at " << W;
    EXPECT_NEAR(disp().Combo1.left() + disp().Combo1.width(), W - 125, 1e-2);
    // The layout sets widths and lefts only: the print button keeps its left of 30.
    EXPECT_EQ(disp().BUTTPRNT.left(), 30);
    EXPECT_EQ(disp().BUTTEXIT.top(), -30);
    EXPECT_EQ(disp().BUTTAGGI.top(), -30);  // from BUTTEXIT
    EXPECT_EQ(disp().BUTTAGGI.height(), 375);
    EXPECT_EQ(disp().Combo1.top(), 0);
    EXPECT_EQ(disp().Frame1.width(), W - 625);  // the page view as in sperlinw
  }
  disp().userResize(2600, 6000);
  EXPECT_NEAR(sperlint::FixedHooks::RowUnit(2600), 353.5714, 1e-3);
  EXPECT_NEAR(disp().BUTTPAGSX.width(), 88.39, 1e-2);
  EXPECT_NEAR(disp().Combo1.left() + disp().Combo1.width(), 2475, 1e-3);
  disp().userResize(2500, 6000);  // not wider than 2500: nothing moves
  EXPECT_NEAR(disp().Combo1.left() + disp().Combo1.width(), 2475, 1e-3);
}

TEST_F(SperlintTest, ZoomDividesByOneHundred) {
  Start(1);
  for (int k = 0; k < disp().Combo1.listCount(); ++k) {
    disp().Combo1.userSelect(k);
    const double v = std::stod(disp().Combo1.list(k));
    EXPECT_DOUBLE_EQ(engine().Ratio, v / 100) << v;
    EXPECT_EQ(disp().Scroll.enabled(), v > 75) << v;
    EXPECT_DOUBLE_EQ(disp().Picture1Surface.WidthTwips(), 11900 * v / 100) << v;
  }
  disp().ComboZoom.userSelect(6);
  EXPECT_DOUBLE_EQ(engine().ScalaStampa, 0.5);
}

TEST_F(SperlintTest, APictureIsDrawnAtItsRatioOnThePage) {
  QImage red(100, 50, QImage::Format_RGB32);  // 1500 x 750 twips on a 15-twip pixel
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString((dir / "temp" / "rosso.png").string())));
  std::ofstream(file, std::ios::binary) << "PICTURE    1500 1500 3000 3000c:\\temp\\rosso.png\r\n";
  StartProgram();
  disp().Combo1.userSelect(11);  // "100": one page unit is one twip
  ASSERT_DOUBLE_EQ(engine().Ratio, 1.0);
  const QImage& page = disp().Picture1Surface.image();
  const double px = forms::twipsPerPixelX();
  // R = 2 (3000 / 1500, below 3000 / 750): 3000 x 1500 twips from (1500, 1500).
  const auto at = [&](double x, double y) { return page.pixelColor(int(x / px), int(y / px)); };
  EXPECT_EQ(at(1500 + 100, 1500 + 100), QColor(Qt::red));
  EXPECT_EQ(at(1500 + 2900, 1500 + 1400), QColor(Qt::red));
  EXPECT_EQ(at(1500 + 3100, 1500 + 100), QColor(Qt::white));  // not stretched to a corner at 3000
  EXPECT_EQ(at(1500 + 100, 1500 + 1600), QColor(Qt::white));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SperlintTest, ExitAndCloseEndTheProgram) {
  Start(1);
  disp().BUTTEXIT.userClick();
  EXPECT_EQ(ends, 1);
  forms::resetProgramEnded();
  Start(1);
  disp().userClose();
  EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace sperlint_test
