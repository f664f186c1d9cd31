// Page rendering and print runs: the grid, the preview pass, page ranges as one job,
// printer failures, the screen ratio.
#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

// Each of the four pages holds a PAG marker, the text "pagina n" and a circle of n, so the printed
// captions show which pages were drawn.
class StampaDoc : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::vector<std::string> lines;
    for (int p = 1; p <= 4; ++p) {
      lines.push_back("PAG" + Num(p, 3));
      lines.push_back(TextRec(1000, 1000, "Arial", 10000, ' ', 'N', 'N', 'N', "pagina " + std::to_string(p)));
      lines.push_back(CircleRec(p, p, p));
    }
    Write(Lines(lines));
    engine.ScalaStampa = 0.95;
  }
  // Empty Print texts are skipped, so the lists hold only the captions.
  template <class Target>
  std::vector<std::string> Prints(const Target& r) const {
    std::vector<std::string> out;
    for (const auto& c : r.named("Print"))
      if (!c.text.empty()) out.push_back(c.text);
    return out;
  }
};

struct GridCase {
  const char* switchValue;
  size_t lines, labels;
};

class Grid : public EngineFixture, public ::testing::WithParamInterface<GridCase> {};

// Only the exact text "S" draws the grid. Lower case, "N", empty text and "S" with a trailing
// blank draw nothing.
TEST_P(Grid, DrawnOnlyForCapitalS) {
  window.printGriglia = GetParam().switchValue;
  engine.Ratio = 0.75;
  engine.ObjInit(window.surface, false);
  engine.DisegnaGriglia();
  EXPECT_EQ(window.surface.named("Line").size(), GetParam().lines);
  EXPECT_EQ(window.surface.named("Print").size(), GetParam().labels);
}

INSTANTIATE_TEST_SUITE_P(StampaDoc, Grid,
                         ::testing::Values(GridCase{"S", 348, 34}, GridCase{"s", 0, 0}, GridCase{"N", 0, 0},
                                           GridCase{"", 0, 0}, GridCase{"S ", 0, 0}));

// The 18 top labels from " 1000 " to " 18000 " come first, each after its font size. They are
// followed by 16 side labels starting at (200, 800), for 34 in all. Horizontal lines come first,
// and index 170 is the first vertical one, at x 100.
TEST_F(EngineFixture, GridLabelsAndPens) {
  window.printGriglia = "S";
  engine.Ratio = 0.75;
  engine.ObjInit(window.surface, false);
  window.surface.clear();
  engine.DisegnaGriglia();
  const auto& calls = window.surface.calls;
  const auto sizes = window.surface.named("SetFontSize");
  ASSERT_EQ(sizes.size(), 18u);  // set before each top label only
  EXPECT_DOUBLE_EQ(sizes[0].args[0], 7.5);
  const auto prints = window.surface.named("Print");
  EXPECT_EQ(prints.front().text, " 1000 ");
  EXPECT_EQ(prints.front().args, (std::vector<double>{600, 200}));
  EXPECT_EQ(prints[17].text, " 18000 ");
  EXPECT_EQ(prints[18].args, (std::vector<double>{200, 800}));
  EXPECT_EQ(prints.back().text, " 16000 ");
  // first line: thin horizontal at y 100; the thick ones come last
  const auto lines = window.surface.named("Line");
  EXPECT_EQ(lines.front().args, (std::vector<double>{0, 100, 12000, 100}));
  EXPECT_EQ(lines[170].args, (std::vector<double>{100, 0, 100, 17000}));
  EXPECT_EQ(lines.back().args, (std::vector<double>{12000, 0, 12000, 17000}));
  EXPECT_EQ(window.surface.DrawWidth(), 2);  // 6000 at 0.75: 2.25
  EXPECT_FALSE(calls.empty());
}

// The preview draws only the loaded page, sets autoRedraw on the surface and sends nothing to the
// printer.
TEST_F(StampaDoc, PreviewDrawsTheLoadedPageOnPicture1) {
  Load(2);
  bool flag = false;
  EXPECT_TRUE(engine.StampaDoc(flag));
  EXPECT_TRUE(window.surface.autoRedraw);
  EXPECT_EQ(Prints(window.surface), std::vector<std::string>{"pagina 2"});
  EXPECT_TRUE(printer.calls.empty());
}

// Pages 2 to 4 go out as one job, with a NewPage for each and a single EndDoc. Afterwards page 1
// is loaded again (its record text starts at offset 45), and the preview is neither cleared nor
// redrawn.
TEST_F(StampaDoc, PrintRunIsOneJobAndRestoresThePage) {
  Load(1);
  engine.PagDa = 2;
  engine.PagA = 4;
  engine.ModoStampa = true;
  EXPECT_TRUE(engine.StampaDoc(engine.ModoStampa));
  EXPECT_EQ(printer.jobsSent, 1);
  EXPECT_EQ(printer.named("NewPage").size(), 3u);
  EXPECT_EQ(Prints(printer), (std::vector<std::string>{"pagina 2", "pagina 3", "pagina 4"}));
  EXPECT_EQ(printer.named("EndDoc").size(), 1u);
  EXPECT_EQ(engine.PagCorrente, 1);
  EXPECT_EQ(Kept()[0].substr(45), "pagina 1");
  EXPECT_TRUE(window.surface.named("Print").empty());  // the preview is not drawn again
  EXPECT_TRUE(window.surface.named("Cls").empty());
  EXPECT_EQ(engine.PrintError(), "");
}

// Each StampaDoc call is its own job, so two runs of pages 1 to 2 send two jobs and four pages.
TEST_F(StampaDoc, TwoCopiesAreTwoJobs) {
  Load(1);
  engine.PagDa = 1;
  engine.PagA = 2;
  engine.ModoStampa = true;
  engine.StampaDoc(engine.ModoStampa);
  engine.StampaDoc(engine.ModoStampa);
  EXPECT_EQ(printer.jobsSent, 2);
  EXPECT_EQ(printer.named("NewPage").size(), 4u);
}

// With the grid on, each printed page carries its 348 grid lines; the pages' own records draw no
// lines.
TEST_F(StampaDoc, GridIsPrintedWithEveryPage) {
  window.printGriglia = "S";
  Load(1);
  engine.PagDa = 1;
  engine.PagA = 2;
  engine.ModoStampa = true;
  engine.StampaDoc(engine.ModoStampa);
  EXPECT_EQ(printer.named("Line").size(), 2 * 348u);
}

struct FailCase {
  const char* name;
  bool failOpen;
  int failAtPage;
  bool failEnd;
};

class PrinterFailure : public StampaDoc, public ::testing::WithParamInterface<FailCase> {};

// Whichever step fails, StampaDoc returns false, the error contains RECORDER, no job is sent or
// left open, and page 3 is loaded again. A later run with the faults cleared succeeds and clears
// the error.
TEST_P(PrinterFailure, IsReportedAndLeavesThePage) {
  printer.failOpen = GetParam().failOpen;
  printer.failAtPage = GetParam().failAtPage;
  printer.failEnd = GetParam().failEnd;
  Load(3);
  engine.PagDa = 1;
  engine.PagA = 4;
  engine.ModoStampa = true;
  EXPECT_FALSE(engine.StampaDoc(engine.ModoStampa));
  EXPECT_NE(engine.PrintError().find("RECORDER"), std::string::npos) << engine.PrintError();
  EXPECT_EQ(printer.jobsSent, 0);
  EXPECT_FALSE(printer.jobOpen);
  EXPECT_EQ(engine.PagCorrente, 3);
  EXPECT_EQ(Kept()[0].substr(45), "pagina 3");
  EXPECT_EQ(printer.ScaleMode(), engine::kScaleTwips);
  // the next job starts clean
  printer.failOpen = false;
  printer.failAtPage = 0;
  printer.failEnd = false;
  EXPECT_TRUE(engine.StampaDoc(engine.ModoStampa));
  EXPECT_EQ(engine.PrintError(), "");
  EXPECT_EQ(printer.jobsSent, 1);
}

// The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(StampaDoc, PrinterFailure,
                         ::testing::Values(FailCase{"JobCannotOpen", true, 0, false},
                                           FailCase{"PageCannotBeSent", false, 2, false},
                                           FailCase{"JobCannotBeSent", false, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RatioCase {
  const char* combo;
  double ratio;
  bool scroll;
};

class Ratio : public EngineFixture, public ::testing::WithParamInterface<RatioCase> {};

// Ratio is the zoom percent divided by 120, so 90 → 0.75 and 30 → 0.25. Scrolling is off at 75 and
// below and on from 80. scrollEnabled starts opposite to the expected value, so the test shows
// that CalcRatio sets it.
TEST_P(Ratio, FromTheZoomBox) {
  window.combo1 = GetParam().combo;
  window.scrollEnabled = !GetParam().scroll;
  engine.CalcRatio();
  EXPECT_DOUBLE_EQ(engine.Ratio, GetParam().ratio);
  EXPECT_EQ(window.scrollEnabled, GetParam().scroll);
}

INSTANTIATE_TEST_SUITE_P(StampaDoc, Ratio,
                         ::testing::Values(RatioCase{"75", 0.625, false}, RatioCase{"80", 80.0 / 120, true},
                                           RatioCase{"120", 1, true}, RatioCase{"90", 0.75, true},
                                           RatioCase{"30", 0.25, false}, RatioCase{"200", 200.0 / 120, true}));

// Text that is not a number leaves both Ratio and scrolling as they were.
TEST_F(EngineFixture, RatioIgnoresAZoomBoxWithoutNumber) {
  engine.Ratio = 0.5;
  window.combo1 = "abc";
  window.scrollEnabled = true;
  engine.CalcRatio();
  EXPECT_EQ(engine.Ratio, 0.5);
  EXPECT_TRUE(window.scrollEnabled);
}

}  // namespace
}  // namespace enginetest
