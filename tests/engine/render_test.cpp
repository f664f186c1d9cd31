// Draws the sample invoice with the Qt page surface and looks at the pixels.
#include <cstdio>
#include <filesystem>

#include <QFontInfo>
#include <QImage>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Recording.h"
#include "tests/engine/QtTestWindow.h"

namespace {

namespace fs = std::filesystem;

using enginetest::QtWindow;
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new enginetest::QtApp);

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }

class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* src = std::getenv("QUINTREL_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    fs::current_path(src);  // the sample names its picture relative to the source folder
    window.file = (fs::path(src) / "samples" / "documents" / "fattura.tqw").string();
  }
  QImage Draw(int page) {
    engine.CalcRatio();
    engine.PagCorrente = static_cast<std::int16_t>(page);
    engine.LoadFile();
    bool flag = false;
    engine.StampaDoc(flag);
    QImage image = window.surface.image();
    if (const char* out = std::getenv("QUINTREL_BINARY_DIR"))
      image.save(QString::fromStdString(std::string(out) + "/fattura-p" + std::to_string(page) + ".png"));
    return image;
  }
  // page units to pixels of the surface
  int Px(const QImage& image, double x) const { return static_cast<int>(x * image.width() / 11900.0); }
  int Py(const QImage& image, double y) const { return static_cast<int>(y * image.height() / 16837.0); }

  QtWindow window;
  engine::RecordingPrinter printer;
  engine::Engine engine{window, printer};
};

TEST_F(Render, SamplePageOneAtZoom100) {
  const QImage image = Draw(1);
  // 11900 page units at Ratio 100/120, 15 twips a pixel
  EXPECT_EQ(image.width(), 661);
  EXPECT_EQ(image.height(), 935);
  // the thick rule under the heading: LINE 700 1800 11200 1800, 6000 -> 2 pixels
  EXPECT_TRUE(Dark(image, Px(image, 6000), Py(image, 1800)));
  EXPECT_FALSE(Dark(image, Px(image, 6000), Py(image, 1800) + 4));
  // the customer box 6200 2000 11200 3500: its left and bottom edges, white inside
  EXPECT_TRUE(Dark(image, Px(image, 6200), Py(image, 3000)));
  EXPECT_TRUE(Dark(image, Px(image, 9000), Py(image, 3500)));
  EXPECT_EQ(image.pixel(Px(image, 11000), Py(image, 3300)), qRgb(255, 255, 255));
  // the logo is painted into 700 600 2500 1500: its blue badge
  const QRgb logo = image.pixel(Px(image, 2300), Py(image, 1350));
  EXPECT_GT(qBlue(logo), 120);
  EXPECT_LT(qRed(logo), 80);
  // some text of the heading is dark
  int dark = 0;
  for (int x = Px(image, 2800); x < Px(image, 6000); ++x)
    for (int y = Py(image, 650); y < Py(image, 1000); ++y) dark += Dark(image, x, y);
  EXPECT_GT(dark, 200);
}

TEST_F(Render, RightAlignedTextEndsAtItsXAtRatio1) {
  window.zoom = "120";  // at other ratios the measured width is not the drawn one
  const QImage image = Draw(1);
  // "FATTURA N. 2024/0157" right-aligned at 11200, 14 points bold, top at 700
  int rightmost = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = Py(image, 720); y < Py(image, 950); ++y)
      if (Dark(image, x, y)) rightmost = std::max(rightmost, x);
  EXPECT_NEAR(rightmost, Px(image, 11200), 3);
}

TEST(Fonts, MissingWindowsFontsFallBackToMetricCompatibleOnes) {
  const std::pair<const char*, const char*> fonts[] = {
      {"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};
  for (const auto& [asked, got] : fonts) {
    forms::QtMeasuringLabel label;
    label.SetFontName(asked);
    EXPECT_EQ(QFontInfo(label.font()).family().toStdString(), got) << asked;
  }
}

TEST(Fonts, MeasuringFollowsSizeAndStyle) {
  forms::QtMeasuringLabel label;
  label.SetAutoSize(true);
  label.SetFontName("Arial");
  label.SetFontSize(10);
  label.SetCaption("Totale fattura");
  const double plain = label.WidthTwips();
  label.SetFontBold(true);
  const double bold = label.WidthTwips();
  label.SetFontSize(20);
  EXPECT_GT(plain, 1000);
  EXPECT_GT(bold, plain);
  EXPECT_NEAR(label.WidthTwips(), 2 * bold, 0.05 * 2 * bold);  // hinting rounds each size
}

TEST_F(Render, GridIsDrawnUnderThePage) {
  window.grid = "S";
  const QImage image = Draw(3);
  // a thick grid line at x = 1000 runs the whole height
  for (int y : {5, 400, 900}) EXPECT_TRUE(Dark(image, Px(image, 1000), y)) << y;
}

struct GridPenCase {
  const char* zoom;
  int thin, middle, thick;  // pixels across a grid line of 1000, 3000 and 6000
};

class GridPens : public ::testing::TestWithParam<GridPenCase> {
 protected:
  void SetUp() override {
    file = fs::temp_directory_path() / ("grid-pens-" + std::to_string(::getpid()) + ".tqw");
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  void TearDown() override { fs::remove(file); }
  fs::path file;
};

// Dark pixels in one row across the vertical line nearest to x (pixels).
int Across(const QImage& image, double x, int y) {
  int at = -1;
  for (int d : {0, -1, 1, -2, 2})
    if (at < 0 && Dark(image, static_cast<int>(x) + d, y)) at = static_cast<int>(x) + d;
  if (at < 0) return 0;
  int left = at, right = at;
  while (left > 0 && Dark(image, left - 1, y)) --left;
  while (right + 1 < image.width() && Dark(image, right + 1, y)) ++right;
  return right - left + 1;
}

TEST_P(GridPens, ThinMiddleAndThickLines) {
  QtWindow window;
  window.file = file.string();
  window.grid = "S";
  window.zoom = GetParam().zoom;
  engine::RecordingPrinter printer;
  engine::Engine engine{window, printer};
  engine.CalcRatio();
  engine.PagCorrente = 1;
  engine.LoadFile();
  bool flag = false;
  engine.StampaDoc(flag);
  const QImage image = window.surface.image();
  const double sx = image.width() / 11900.0;
  const int y = static_cast<int>(5050 * image.height() / 16837.0);  // between two horizontal lines
  EXPECT_EQ(Across(image, 2100 * sx, y), GetParam().thin);
  EXPECT_EQ(Across(image, 2500 * sx, y), GetParam().middle);
  EXPECT_EQ(Across(image, 3000 * sx, y), GetParam().thick);
  EXPECT_FALSE(Dark(image, static_cast<int>(2350 * sx), y));  // between two thin lines
}

// pens: Ratio x width / 2000 pixels, a half to the even neighbour, at least 1
INSTANTIATE_TEST_SUITE_P(Render, GridPens,
                         ::testing::Values(GridPenCase{"100", 1, 1, 2}, GridPenCase{"120", 1, 2, 3},
                                           GridPenCase{"150", 1, 2, 4}));

}  // namespace
