// The record drawers: fields by column, trimming, alignment, scale on printer and
// preview, pictures, records that cannot be drawn, Windows-1252 texts.
#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

// Fills the engine's slots and runs one drawing pass against the recording preview surface or the
// recording printer, so each test reads back the recorded calls.
class Drawers : public EngineFixture {
 protected:
  // Puts the lines in slots 1.. and draws them on the preview at the ratio.
  void DrawPreview(const std::vector<std::string>& lines, double ratio = 1) {
    Fill(lines);
    engine.Ratio = ratio;
    engine.ModoStampa = false;
    engine.ObjInit(window.surface, false);
    // Clearing after ObjInit leaves in the record only the calls made by DisegnaOggetti, which the
    // tests count and index.
    window.surface.clear();
    engine.DisegnaOggetti();
  }
  // Sets only ScalaStampa and ObjInit's printer flag; ModoStampa keeps whatever it held before.
  void DrawPrinter(const std::vector<std::string>& lines, double scala) {
    Fill(lines);
    engine.ScalaStampa = scala;
    engine.ObjInit(window.surface, true);
    printer.clear();
    engine.DisegnaOggetti();
  }
  void Fill(const std::vector<std::string>& lines) {
    // Every slot from 1 is blanked first so lines from an earlier draw never linger; slot 0 is
    // left alone.
    for (int i = 1; i < engine::Engine::kSlots; ++i) engine.Righe[i] = " ";
    for (size_t i = 0; i < lines.size(); ++i) engine.Righe[i + 1] = lines[i];
  }
};

TEST_F(Drawers, TextTrailingBlanksAreTrimmedAndRightAlignmentUsesThem) {
  // The font name and the text both carry trailing blanks; trimming must happen before the
  // right-aligned text is measured.
  DrawPreview({TextRec(5000, 700, "Arial     ", 10000, 'R', 'N', 'N', 'N', "Totale   ")});
  const auto prints = window.surface.named("Print");
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].text, "Totale");
  EXPECT_EQ(window.label2.Caption(), "Arial");
  // recording label: 6 characters * 10 points * 10 twips
  EXPECT_EQ(prints[0].args, (std::vector<double>{5000 - 600, 700}));
  EXPECT_EQ(window.surface.fontName, "Arial");
}

TEST_F(Drawers, CentredTextMovesByHalfItsWidth) {
  DrawPreview({TextRec(5000, 700, "Arial", 10000, 'C', 'N', 'N', 'N', "abcd")});
  // Four characters at 10 points take 4 * 10 * 10 = 400 twips, so centring moves x left by 200.
  EXPECT_EQ(window.surface.named("Print")[0].args[0], 5000 - 200);
}

// The four flag characters written into the record, then the x and the bold, italic and underline
// states the draw should give.
struct StyleCase {
  char align, bold, italic, underline;
  double x;
  bool b, i, u;
};

class TextStyles : public Drawers, public ::testing::WithParamInterface<StyleCase> {};

// Only 'S' switches a style on and only upper-case 'R' or 'C' moves the text; "ab" right-aligned
// moves from 1000 by 2 * 10 * 10 to 800.
TEST_P(TextStyles, OnlyUpperCaseLettersCount) {
  const StyleCase& c = GetParam();
  DrawPreview({TextRec(1000, 100, "Arial", 10000, c.align, c.bold, c.italic, c.underline, "ab")});
  EXPECT_EQ(window.surface.named("Print")[0].args[0], c.x);
  EXPECT_EQ(window.surface.bold, c.b);
  EXPECT_EQ(window.surface.italic, c.i);
  EXPECT_EQ(window.surface.underline, c.u);
  EXPECT_EQ(window.label1.bold, c.b);
}

INSTANTIATE_TEST_SUITE_P(Drawers, TextStyles,
                         ::testing::Values(StyleCase{'c', 's', 's', 's', 1000, false, false, false},
                                           StyleCase{'L', 'S', 'N', 'N', 1000, true, false, false},
                                           StyleCase{'R', 'N', 'S', 'S', 800, false, true, true},
                                           StyleCase{' ', 'x', 'S', 'n', 1000, false, true, false}));

// With no text the record is exactly 45 bytes; it still prints an empty string, and the circle
// after it shows the pass goes on.
TEST_F(Drawers, TextOf45CharactersPrintsEmptyText) {
  const std::string rec = TextRec(1000, 2000, "Arial", 10000, ' ', 'N', 'N', 'N', "");
  ASSERT_EQ(rec.size(), 45u);
  DrawPreview({rec, CircleRec(1, 2, 3)});
  const auto prints = window.surface.named("Print");
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].text, "");
  EXPECT_EQ(prints[0].args, (std::vector<double>{1000, 2000}));
  EXPECT_EQ(window.surface.named("Circle").size(), 1u);
}

TEST_F(Drawers, AllBlankTextAndFontAreEmpty) {
  // Two hundred blanks trim to an empty text, and a blank font name becomes an empty font name.
  DrawPreview({TextRec(1000, 2000, "", 10000, ' ', 'N', 'N', 'N', std::string(200, ' '))});
  EXPECT_EQ(window.surface.named("Print")[0].text, "");
  EXPECT_EQ(window.surface.fontName, "");
}

TEST_F(Drawers, TextOnPrinterScalesPositionAndSize) {
  // On the printer size and position both scale: 9000 gives 9 points, times 0.95 is 8.55, and
  // 1000, 2000 become 950, 1900.
  DrawPrinter({TextRec(1000, 2000, "Arial", 9000, ' ', 'N', 'N', 'N', "x")}, 0.95);
  EXPECT_FLOAT_EQ(printer.fontSize, 8.55f);
  const auto prints = printer.named("Print");
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_FLOAT_EQ(prints[0].args[0], 950);
  EXPECT_FLOAT_EQ(prints[0].args[1], 1900);
}

TEST_F(Drawers, TextOnPreviewScalesOnlyTheSize) {
  // On the preview only the size scales, 9 * 0.75 = 6.75, and the measuring label gets the same
  // size.
  DrawPreview({TextRec(1000, 2000, "Arial", 9000, ' ', 'N', 'N', 'N', "x")}, 0.75);
  EXPECT_FLOAT_EQ(window.surface.fontSize, 6.75f);
  EXPECT_EQ(window.surface.named("Print")[0].args, (std::vector<double>{1000, 2000}));
  EXPECT_FLOAT_EQ(window.label1.fontSize, 6.75f);
}

TEST_F(Drawers, CircleOnPrinterIsNotScaled) {
  // At scale 0.5 the line corners halve while the circle keeps its centre and radius.
  DrawPrinter({CircleRec(1000, 1000, 500), LineRec("LINE", 100, 200, 300, 400, 1000, '0')}, 0.5);
  EXPECT_EQ(printer.named("Circle")[0].args, (std::vector<double>{1000, 1000, 500}));
  EXPECT_EQ(printer.named("Line")[0].args, (std::vector<double>{50, 100, 150, 200}));
}

TEST_F(Drawers, BoxPiIsDrawnAsALine) {
  // A BOXPI record draws one line, and style '2' selects the dotted draw style.
  DrawPreview({LineRec("BOXPI", 10, 20, 30, 40, 1000, '2')});
  EXPECT_EQ(window.surface.named("Line")[0].args, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(window.surface.DrawStyle(), engine::kDot);
}

TEST_F(Drawers, PictureIsStretchedIntoItsBox) {
  // a 2 x 3 PNG header is all the recording picture box reads
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x03", 24);
  png += std::string(8, '\0');
  Write(dir / "Logo.png", png);
  fs::current_path(dir);  // a relative name is taken from the working folder
  // The file is named Logo.png but the record asks for logo.PNG, so the lookup ignores case.
  DrawPreview({PictureRec(100, 200, 1100, 700, "logo.PNG")});
  const auto paints = window.surface.named("PaintPicture");
  ASSERT_EQ(paints.size(), 1u);
  // The first four are the box's corner and its size, 1100 - 100 and 700 - 200; the last two are
  // the 2 x 3 size read from the header.
  EXPECT_EQ(paints[0].args, (std::vector<double>{100, 200, 1000, 500, 0, 0, -1, -1, 2, 3}));
}

TEST_F(Drawers, RecordsThatCannotBeDrawnAreSkipped) {
  // Only the "ok" text, the style-3 line and the 7, 8, 9 circle are well formed; the rest have
  // fields out of column, non-numeric or missing values, a bad style or a negative radius.
  DrawPreview({
      PictureRec(100, 200, 1100, 700, "/nowhere/missing.png"),
      "TEXT           100Arial           10000 NNNno x",
      TextRec(100, 100, "Arial", 10000, ' ', 'N', 'N', 'N', "ok"),
      "TEXT        100  100Arial           1x000 NNNbad size",
      LineRec("LINE", 1, 2, 3, 4, 1000, '9'),
      "LINE        1a   2    3    4  10000",
      "LINE          1    2    3    4  1000",
      LineRec("LINE", 1, 2, 3, 4, 1000, '3'),
      "BOX           1    2    3    4",
      "CIRCLE        1    2     ",
      "CIRCLE        1    2   -5",
      CircleRec(7, 8, 9),
  });
  const auto prints = window.surface.named("Print");
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].text, "ok");
  EXPECT_EQ(window.surface.named("Line").size(), 1u);
  EXPECT_EQ(window.surface.named("Circle").size(), 1u);
  EXPECT_EQ(window.surface.named("PaintPicture").size(), 0u);
  // The missing picture is still tried once in the picture box, though nothing is painted.
  EXPECT_EQ(window.pictureBox.loaded.size(), 1u);
}

TEST_F(Drawers, Slot999IsNeverDrawn) {
  // Index k of the vector lands in slot k + 1, so the 999 entries fill slots 1 to 999.
  std::vector<std::string> lines(999, " ");
  lines[997] = CircleRec(1, 1, 1);  // slot 998
  lines[998] = CircleRec(2, 2, 2);  // slot 999
  DrawPreview(lines);
  const auto circles = window.surface.named("Circle");
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].args[0], 1);
}

TEST_F(Drawers, KeywordsAreExact) {
  // Keywords must match exactly in case and column; "Line" is not LINE and FILE draws nothing, so
  // only the circle is recorded.
  DrawPreview({"TEXT    xx  100  100Arial 10000", "BOX      x    1    2    3    4  1000",
               "Line          1    2    3    4  10000", "FILE      Titolo", "CIRCLE        1    2    3"});
  EXPECT_EQ(window.surface.calls.size(), 1u);
  EXPECT_EQ(window.surface.calls[0].op, "Circle");
}

TEST_F(Drawers, TextsAreDecodedFromWindows1252) {
  // The texts are decoded from Windows-1252 only when drawn.
  DrawPreview({TextRec(100, 100, "Arial", 10000, ' ', 'N', 'N', 'N', "Citt\xE0 \x80 5 perch\xE9 \xE8"),
               TextRec(100, 100, "Arial", 10000, ' ', 'N', 'N', 'N', "\x81?")});
  EXPECT_EQ(window.surface.named("Print")[0].text, "Città € 5 perché è");
  EXPECT_EQ(window.surface.named("Print")[1].text, "\uFFFD?");  // a byte Windows-1252 leaves undefined
  EXPECT_EQ(engine.Righe[1].back(), '\xE8');                    // the buffer keeps the bytes as read
}

}  // namespace
}  // namespace enginetest
