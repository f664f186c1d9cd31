// sperlint's engine variants on recording targets: the fixed input file, the zoom divisor,
// texts measured in the plain style, the picture fit and the missing-picture message.
#include <sys/stat.h>

#include "tests/engine/EngineFixture.h"
#include "tests/sperlint/Fixture.h"
#include "tests/support/TempFolder.h"

namespace sperlint_test {
namespace {

namespace fs = std::filesystem;
using enginetest::PictureRec;
using enginetest::TextRec;

// A PNG header of w x h pixels: all that the recording picture box reads (15 twips a pixel).
std::string PngHeader(unsigned w, unsigned h) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (unsigned v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
  return png + std::string(8, '\0');
}

class FixedEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sperlinw_test::app();
    dir = temp.path();
    fs::create_directories(dir / "temp");
    driveC.emplace("QUINTREL_DRIVE_C", dir.string());
    input = dir / "temp" / "SPERLINT.TXT";
    window.cmdfileValue = (dir / "other.tqw").string();  // never read
    forms::setMsgBoxHook(
        [this](const std::string& text, const std::string& title) { boxes.push_back(title + ": " + text); });
  }
  void TearDown() override {
    forms::setMsgBoxHook({});
    driveC.reset();
  }
  void Write(const std::vector<std::string>& lines) {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    for (const auto& l : lines) out << l << "\r\n";
  }
  // A picture in c:\temp; returns its Windows name.
  std::string Picture(const std::string& name, unsigned w, unsigned h) {
    std::ofstream(dir / "temp" / name, std::ios::binary) << PngHeader(w, h);
    return "c:\\temp\\" + name;
  }
  // Page 1 loaded and drawn on the preview.
  void Preview() {
    engine.PagCorrente = 1;
    engine.LoadFile();
    bool flag = false;
    window.surface.clear();
    engine.StampaDoc(flag);
  }
  std::vector<engine::Call> Painted() const { return window.surface.named("PaintPicture"); }

  testsupport::TempFolder temp;  // drive C:
  fs::path dir, input;
  std::optional<ScopedEnv> driveC;
  engine::RecordingWindow window;
  engine::RecordingPrinter printer;
  sperlint::FixedFileEngine engine{window, printer};
  std::vector<std::string> boxes;
};

TEST_F(FixedEngineTest, ReadsTheFixedFileAndCreatesItWhenMissing) {
  std::ofstream(window.cmdfileValue) << "TEXT       1000 1000Arial           10000 NNNaltro\r\n";
  engine.PagCorrente = 1;
  engine.LoadFile();
  EXPECT_TRUE(fs::exists(input));
  EXPECT_EQ(fs::file_size(input), 0u);
  EXPECT_EQ(engine.NumPagine, 1);
  EXPECT_EQ(engine.Righe[1], " ");
  Write({"PAG  1", "FILE      Fissa", "PAG  2", "LINE       1000 1000 2000 2000  1000"});
  engine.LoadFile();
  EXPECT_EQ(engine.NumPagine, 2);
  EXPECT_EQ(engine.Righe[1], "FILE      Fissa");
}

TEST_F(FixedEngineTest, ZoomIsAPercentage) {
  const struct {
    const char* zoom;
    double ratio;
    bool scroll;
  } cases[] = {{"30", 0.3, false}, {"75", 0.75, false}, {"80", 0.8, true}, {"100", 1, true}, {"200", 2, true}};
  for (const auto& c : cases) {
    window.combo1 = c.zoom;
    engine.CalcRatio();
    EXPECT_DOUBLE_EQ(engine.Ratio, c.ratio) << c.zoom;
    EXPECT_EQ(window.scrollEnabled, c.scroll) << c.zoom;
  }
  window.combo1 = "200";
  engine.CalcRatio();
  Preview();
  EXPECT_DOUBLE_EQ(window.surface.WidthTwips(), 23800);
}

TEST_F(FixedEngineTest, BoldTextIsMeasuredInThePlainStyle) {
  Write({TextRec(5000, 1000, "Arial", 10000, 'C', 'S', 'S', 'S', "Totale")});
  engine.Ratio = 1;
  Preview();
  // The recording label: 10 twips per point and character, a tenth more when bold.
  const double plain = 6 * 10.0 * 10;
  const auto prints = window.surface.named("Print");
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_DOUBLE_EQ(prints[0].args[0], 5000 - plain / 2);
  EXPECT_TRUE(window.surface.bold && window.surface.italic && window.surface.underline);
  EXPECT_FALSE(window.label1.bold || window.label1.italic || window.label1.underline);
}

TEST_F(FixedEngineTest, PicturesKeepTheirProportionsInsideX2ByY2) {
  Picture("wide.png", 100, 50);     // 1500 x 750 twips
  Picture("square.png", 100, 100);  // 1500 x 1500 twips
  const struct {
    const char* file;
    int X2, Y2;
    double w, h;  // drawn size, twips
  } cases[] = {
      {"wide.png", 3000, 2000, 3000, 1500},    // R = 2 by the width
      {"square.png", 3000, 1000, 1000, 1000},  // R = 2/3 by the height, inside the box
      {"wide.png", 750, 3000, 750, 375},       // smaller than the picture
      {"square.png", 0, 0, 0, 0},              // R = 0: nothing visible
  };
  for (const auto& c : cases) {
    Write({PictureRec(500, 400, c.X2, c.Y2, "c:\\temp\\" + std::string(c.file))});
    Preview();
    const auto painted = Painted();
    ASSERT_EQ(painted.size(), 1u) << c.file << " " << c.X2 << "x" << c.Y2;
    const std::vector<double> expected{500, 400, c.w, c.h, 0, 0, -1, -1, 100, c.file[0] == 'w' ? 50.0 : 100.0};
    EXPECT_EQ(painted[0].args, expected) << c.file << " " << c.X2 << "x" << c.Y2;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FixedEngineTest, AZeroHeightWithAWidthSkipsThePictureSilently) {
  Picture("wide.png", 100, 50);
  Write({PictureRec(500, 400, 3000, 0, "c:\\temp\\wide.png"),
         TextRec(100, 100, "Arial", 10000, ' ', 'N', 'N', 'N', "dopo")});
  Preview();
  EXPECT_TRUE(Painted().empty());
  EXPECT_EQ(window.surface.named("Print").size(), 1u);  // the page goes on
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FixedEngineTest, PrintingScalesTheBoxBeforeTheFit) {
  Picture("wide.png", 100, 50);
  Write({PictureRec(500, 400, 3000, 2000, "c:\\temp\\wide.png")});
  engine.PagCorrente = 1;
  engine.LoadFile();
  engine.ScalaStampa = 0.5;
  engine.PagDa = engine.PagA = 1;
  engine.ModoStampa = true;
  engine.StampaDoc(engine.ModoStampa);
  const auto painted = printer.named("PaintPicture");
  ASSERT_EQ(painted.size(), 1u);
  // X2 1500, Y2 1000: R = 1, the picture at its own size at the scaled corner.
  EXPECT_EQ(painted[0].args, (std::vector<double>{250, 200, 1500, 750, 0, 0, -1, -1, 100, 50}));
}

TEST_F(FixedEngineTest, AMissingPictureIsReportedOncePerFreshLoadAndItsNameBlanked) {
  const std::string name = "c:\\temp\\manca.png";
  Write({PictureRec(500, 400, 3000, 2000, name), "PICTURE     500  400 3000 2000c:\\temp\\corto.png"});
  Preview();
  const std::string padded = name + std::string(50 - name.size(), ' ');
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "quintrel: Imaggine <" + padded + "> inesistente");
  EXPECT_EQ(boxes[1], "quintrel: Imaggine <c:\\temp\\corto.png> inesistente");
  // The name is blanked in the loaded lines only; each keeps its length.
  EXPECT_EQ(engine.Righe[1], PictureRec(500, 400, 3000, 2000, ""));
  EXPECT_EQ(engine.Righe[2].size(), 30 + std::string("c:\\temp\\corto.png").size());
  EXPECT_EQ(engine.Righe[2].find_first_not_of(' ', 30), std::string::npos);
  // A second drawing of the same loaded page meets the blank names: no message.
  bool flag = false;
  engine.StampaDoc(flag);
  EXPECT_EQ(boxes.size(), 2u);
  // A fresh load brings the names back.
  Preview();
  EXPECT_EQ(boxes.size(), 4u);
  EXPECT_EQ(Painted().size(), 0u);
}

TEST_F(FixedEngineTest, AMissingPictureIsReportedOncePerPrintedPageAndCopy) {
  Write({"PAG  1", PictureRec(500, 400, 3000, 2000, "c:\\temp\\manca.png"), "PAG  2",
         PictureRec(500, 400, 3000, 2000, "c:\\temp\\manca.png")});
  engine.PagCorrente = 1;
  engine.LoadFile();
  engine.PagDa = 1;
  engine.PagA = 2;
  engine.ModoStampa = true;
  for (int copy = 0; copy < 2; ++copy) engine.StampaDoc(engine.ModoStampa);
  EXPECT_EQ(boxes.size(), 4u);
  EXPECT_EQ(printer.jobsSent, 2);
}

TEST_F(FixedEngineTest, BlankNamesAndFilesThatAreNoPictureAreSkippedWithoutAWord) {
  std::ofstream(dir / "temp" / "testo.png") << "not a picture";
  fs::create_directories(dir / "temp" / "cartella.png");
  Write({PictureRec(500, 400, 3000, 2000, ""), PictureRec(500, 400, 3000, 2000, "c:\\temp\\testo.png"),
         PictureRec(500, 400, 3000, 2000, "c:\\temp\\cartella.png")});
  Preview();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Painted().empty());
}

TEST(FitRatio, IsTheSmallerRatioAndNoneForAZeroHeight) {
  using sperlint::FixedFileEngine;
  EXPECT_DOUBLE_EQ(*FixedFileEngine::FitRatio(3000, 2000, 1500, 750), 2.0);
  EXPECT_DOUBLE_EQ(*FixedFileEngine::FitRatio(3000, 1000, 1500, 1500), 1000.0 / 1500);
  EXPECT_DOUBLE_EQ(*FixedFileEngine::FitRatio(0, 1000, 1500, 1500), 0.0);
  EXPECT_DOUBLE_EQ(*FixedFileEngine::FitRatio(0, 0, 1500, 1500), 0.0);
  EXPECT_FALSE(FixedFileEngine::FitRatio(3000, 0, 1500, 750));
}

}  // namespace
}  // namespace sperlint_test
