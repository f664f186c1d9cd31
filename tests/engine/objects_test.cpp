// The drawing target layer: printer scale and its limits, pens on both targets,
// circles unscaled, box edges in order, style carried over on the preview.
#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

using engine::Call;
using engine::ToString;

// Turns recorded calls into their text form, so a whole call sequence, order included, can be
// compared as one vector.
std::vector<std::string> Strings(const std::vector<Call>& calls) {
  std::vector<std::string> out;
  for (const Call& c : calls) out.push_back(ToString(c));
  return out;
}

// Printing and Preview clear the recorded calls after ObjInit, so each test sees only the calls
// made by the drawing that follows.
class TargetLayer : public EngineFixture {
 protected:
  void Printing(double scala) {
    engine.ScalaStampa = scala;
    engine.ModoStampa = true;
    engine.ObjInit(window.surface, true);
    printer.clear();
  }
  // ModoStampa is left as it is here, so a test that switches from printing to preview must clear
  // it itself.
  void Preview(double ratio) {
    engine.Ratio = ratio;
    engine.ObjInit(window.surface, false);
    window.surface.clear();
  }
};

struct PenCase {
  double scale;  // printer scale, or the Ratio on the preview
  bool printing;
  int width;
  int pen;
};

class Pens : public TargetLayer, public ::testing::WithParamInterface<PenCase> {};

TEST_P(Pens, LineWidthBecomesWholePixels) {
  const PenCase& c = GetParam();
  if (c.printing)
    Printing(c.scale);
  else
    Preview(c.scale);
  engine.ObjLine(0, 0, 100, 100, engine::kSolid, c.width);
  // The cast gives both branches of the conditional one type, the DrawTarget base shared by the
  // printer and the surface.
  const auto& target = c.printing ? static_cast<engine::DrawTarget&>(printer) : window.surface;
  EXPECT_EQ(target.DrawWidth(), c.pen);
}

// The expected pens fit scale × width / 1000 on the printer and Ratio × width / 2000 on the
// preview, with halves going to the even neighbour and never below 1. For example, 2500 → 2.5 → 2
// and 3500 → 3.5 → 4, width 0 → 1, preview 5000 → 2.5 → 2, and 1.5 × 10000 / 2000 = 7.5 → 8.
INSTANTIATE_TEST_SUITE_P(TargetLayer, Pens,
                         ::testing::Values(PenCase{1, true, 2500, 2}, PenCase{1, true, 3500, 4},
                                           PenCase{1, true, 1000, 1}, PenCase{0.5, true, 1500, 1},
                                           PenCase{0.95, true, 0, 1}, PenCase{2, true, 1250, 2},
                                           PenCase{1, false, 1000, 1}, PenCase{1, false, 3000, 2},
                                           PenCase{1, false, 5000, 2}, PenCase{1, false, 0, 1},
                                           PenCase{0.75, false, 6000, 2}, PenCase{1.5, false, 10000, 8}));

// At scale 0.5 every coordinate is halved (100 → 50, 400 → 200), and a pen of 0.5 × 1500 / 1000 =
// 0.75 comes out as 1. Width and style are set before the line.
TEST_F(TargetLayer, PrinterScalesLinesAndRaisesThinPens) {
  Printing(0.5);
  engine.ObjLine("  100", "  200", "  300", "  400", "0", "  1500");
  EXPECT_EQ(Strings(printer.calls),
            (std::vector<std::string>{"SetDrawWidth 1", "SetDrawStyle 0", "Line 50 100 150 200"}));
}

// At 0.95 the x of -100 becomes -95 and is clipped to 0, while 200, 300 and 400 become 190, 285
// and 380.
TEST_F(TargetLayer, PrinterClipsAtZeroPreviewDoesNot) {
  Printing(0.95);
  engine.ObjLine(" -100", "  200", "  300", "  400", "1", "  1000");
  EXPECT_EQ(printer.named("Line")[0].args, (std::vector<double>{0, 190, 285, 380}));
  engine.ModoStampa = false;
  Preview(1);
  engine.ObjLine(" -100", "  200", "  300", "  400", "1", "  1000");
  EXPECT_EQ(window.surface.named("Line")[0].args, (std::vector<double>{-100, 200, 300, 400}));
}

// The circle keeps 1000 1000 500, while the box corners 500 and 1500 become 475 and 1425. Its pen,
// 2000 × 0.95 / 1000 = 1.9, rounds to 2, and the edges come top, left, bottom, right.
TEST_F(TargetLayer, CirclesAreNotScaledButBoxesAre) {
  Printing(0.95);
  engine.ObjCircle(" 1000", " 1000", "  500");
  engine.ObjBox("  500", "  500", " 1500", " 1500", "  2000");
  EXPECT_EQ(
      Strings(printer.calls),
      (std::vector<std::string>{"Circle 1000 1000 500", "SetDrawWidth 2", "SetDrawStyle 0", "Line 475 475 1425 475",
                                "Line 475 475 475 1425", "Line 475 1425 1425 1425", "Line 1425 475 1425 1425"}));
}

// On the preview the box sets a width but no style, so the dash of the earlier line stays and only
// that line's SetDrawStyle is recorded. One line plus four edges make five.
TEST_F(TargetLayer, PreviewBoxKeepsTheStyleOfTheLastLine) {
  Preview(1);
  engine.ObjLine(0, 0, 10, 10, engine::kDash, 1000);
  engine.ObjBox(100, 100, 200, 300, 3000);
  EXPECT_EQ(window.surface.DrawStyle(), engine::kDash);
  EXPECT_TRUE(window.surface.named("SetDrawStyle").size() == 1);
  EXPECT_EQ(window.surface.DrawWidth(), 2);  // 1.5 rounds to 2
  EXPECT_EQ(window.surface.named("Line").size(), 5u);
}

// On the printer the box leaves the style solid, so a circle drawn after a dotted line is not
// dotted.
TEST_F(TargetLayer, PrinterBoxLeavesSolidStyleForCircles) {
  Printing(1);
  engine.ObjLine(0, 0, 10, 10, engine::kDot, 1000);
  engine.ObjBox(100, 100, 200, 300, 1000);
  engine.ObjCircle(50, 50, 10);
  EXPECT_EQ(printer.DrawStyle(), engine::kSolid);
}

// At Ratio 0.75 the surface is 16837 × 0.75 twips high and 11900 × 0.75 wide, while SetScale keeps
// drawing in full page units. The surface is then cleared and becomes the current target.
TEST_F(TargetLayer, PreviewInitSizesScalesAndClears) {
  engine.Ratio = 0.75;
  engine.ObjInit(window.surface, false);
  EXPECT_EQ(Strings(window.surface.calls), (std::vector<std::string>{"SetHeightTwips 12627.8", "SetWidthTwips 8925",
                                                                     "SetScale 0 0 11900 16837", "Cls"}));
  EXPECT_EQ(engine.Oggetto(), &window.surface);
}

// The printer starts in pixels to show that ObjEnd puts back the mode it found, after sending the
// one job.
TEST_F(TargetLayer, PrinterInitOpensTheJobInTwipsAndEndRestoresScaleMode) {
  printer.SetScaleMode(engine::kScalePixels);
  engine.ObjInit(window.surface, true);
  EXPECT_TRUE(engine.ModoStampa);
  EXPECT_TRUE(printer.jobOpen);
  EXPECT_EQ(printer.ScaleMode(), engine::kScaleTwips);
  engine.ObjEnd();
  EXPECT_FALSE(printer.jobOpen);
  EXPECT_EQ(printer.jobsSent, 1);
  EXPECT_EQ(printer.ScaleMode(), engine::kScalePixels);
  EXPECT_EQ(engine.Oggetto(), nullptr);  // printer passes leave the surface alone
}

// A positive number gets a blank where the sign would be, and every number gets a blank after it.
TEST_F(TargetLayer, NumbersPrintWithBlankForSignAndAfter) {
  Preview(1);
  engine.ObjPrint(1000.0);
  engine.ObjPrint(-5.0);
  const auto prints = window.surface.named("Print");
  EXPECT_EQ(prints[0].text, " 1000 ");
  EXPECT_EQ(prints[1].text, "-5 ");
}

// Only the printer and label1 take the styles; the empty surface record shows the preview is
// untouched.
TEST_F(TargetLayer, StyleSettersAlsoSetLabel1EvenWhilePrinting) {
  Printing(1);
  engine.ObjBoldOn();
  engine.ObjItalicOn();
  engine.ObjUnderlineOn();
  EXPECT_TRUE(printer.bold && printer.italic && printer.underline);
  EXPECT_TRUE(window.label1.bold && window.label1.italic && window.label1.underline);
  engine.ObjBoldOff();
  engine.ObjItalicOff();
  engine.ObjUnderlineOff();
  EXPECT_FALSE(window.label1.bold || window.label1.italic || window.label1.underline);
  EXPECT_TRUE(window.surface.calls.empty());
}

struct BadFields {
  const char* x1;
  const char* style;
  const char* width;
};

class RejectedLines : public TargetLayer, public ::testing::WithParamInterface<BadFields> {};

TEST_P(RejectedLines, DrawNothing) {
  Preview(1);
  EXPECT_FALSE(engine.ObjLine(GetParam().x1, "  100", "  200", "  300", GetParam().style, GetParam().width));
  EXPECT_TRUE(window.surface.calls.empty());
}

// Rejected in turn: a blank x1, a letter inside x1, style 7, a blank or a lone minus as style, a
// blank width, width 999999, and a blank between digits.
INSTANTIATE_TEST_SUITE_P(TargetLayer, RejectedLines,
                         ::testing::Values(BadFields{"     ", "0", "  1000"}, BadFields{" 1a00", "0", "  1000"},
                                           BadFields{"  100", "7", "  1000"}, BadFields{"  100", " ", "  1000"},
                                           BadFields{"  100", "-", "  1000"}, BadFields{"  100", "0", "      "},
                                           BadFields{"  100", "0", "999999"}, BadFields{"1 0", "0", "1000"}));

// ToNumber is false for empty text, exponents and a blank after the sign, and it takes a comma as
// the decimal point. RoundHalfEven sends halves to the even neighbour on both sides of zero.
TEST_F(TargetLayer, ToNumberTakesBlanksAroundAndDecimals) {
  EXPECT_EQ(engine::ToNumber("  12"), 12);
  EXPECT_EQ(engine::ToNumber("7  "), 7);
  EXPECT_EQ(engine::ToNumber(" -3.5"), -3.5);
  EXPECT_EQ(engine::ToNumber("2,25"), 2.25);
  EXPECT_EQ(engine::ToNumber("007"), 7);
  EXPECT_FALSE(engine::ToNumber(""));
  EXPECT_FALSE(engine::ToNumber("1e3"));
  EXPECT_FALSE(engine::ToNumber("- 1"));
  EXPECT_EQ(engine::RoundHalfEven(2.5), 2);
  EXPECT_EQ(engine::RoundHalfEven(3.5), 4);
  EXPECT_EQ(engine::RoundHalfEven(0.6), 1);
  EXPECT_EQ(engine::RoundHalfEven(-2.5), -2);
}

}  // namespace
}  // namespace enginetest
