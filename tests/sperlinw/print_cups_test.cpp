// A print run of sperlinw on the cups-pdf test queues (scripts/cups start): every copy of
// every row is a PDF of its own with the chosen pages, in row order, at the print scale.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/forms/Keys.h"
#include "tests/sperlinw/Fixture.h"
#include "tests/support/PdfReadback.h"

namespace sperlinw_test {
namespace {

namespace fs = std::filesystem;

using pdfreadback::JobPdfs;
using pdfreadback::Pages;
using pdfreadback::PaginaLeft;
using pdfreadback::PdfFolder;
using pdfreadback::Shell;

class PrintCupsTest : public SperlinwTest {
 protected:
  void SetUp() override {
    SperlinwTest::SetUp();
    printing::setPrinterListForTests(nullptr);  // the real CUPS collection
    queue1 = pdfreadback::TestQueue(1);
    queue2 = pdfreadback::TestQueue(2);
    if (queue1.empty() || queue2.empty()) {
      GTEST_SKIP() << "no test printers: eval \"$(scripts/cups start)\" first";
    }
    // Files left by an earlier process with the same number would count as this run's.
    for (const std::string& queue : {queue1, queue2}) {
      for (const auto& [job, pdf] : JobPdfs(queue)) fs::remove(pdf);
    }
  }
  int RowOf(const std::string& queue) {
    for (int r = 0; r < sperlinw::FormPrint::kRows; ++r) {
      if (dialog().PRTNAME[r]->text() == queue) return r;
    }
    return -1;
  }
  void StartOnCups(int pages) {
    file = (dir / "doc.tqw").string();
    std::ofstream(file, std::ios::binary) << Document(pages, "Prova CUPS");
    program = std::make_unique<sperlinw::Program>(file);  // the QPrinter target
    program->start();
  }
  std::string queue1, queue2;
};

TEST_F(PrintCupsTest, TwoRowsWithCopiesMakeOnePdfPerCopyInRowOrder) {
  StartOnCups(3);
  disp().ComboZoom.userSelect(6);  // print scale 50
  ASSERT_DOUBLE_EQ(engine().ScalaStampa, 0.5);
  disp().keyStroke(forms::vk::F3);
  const int row1 = RowOf(queue1), row2 = RowOf(queue2);
  ASSERT_GE(row1, 0);
  ASSERT_GE(row2, 0);
  dialog().PRTCOPY[row1]->setText("2");
  dialog().PRTCOPY[row2]->setText("1");
  dialog().BOXDALPAG.setText("2");
  dialog().BOXALLPAG.setText("3");
  dialog().BUTTPRNT.userClick();
  ASSERT_TRUE(boxes.empty()) << boxes[0];
  EXPECT_FALSE(dialog().visible());
  EXPECT_TRUE(disp().enabled());

  std::map<int, fs::path> q1, q2;
  for (int i = 0; i < 600 && (q1.size() < 2 || q2.size() < 1); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    q1 = JobPdfs(queue1);
    q2 = JobPdfs(queue2);
  }
  ASSERT_EQ(q1.size(), 2u);
  ASSERT_EQ(q2.size(), 1u);
  // Jobs are numbered in the order they were made: both copies of the first row first.
  const int firstOfRow2 = q2.begin()->first;
  for (const auto& [job, pdf] : q1) EXPECT_EQ(job < firstOfRow2, row1 < row2) << pdf;
  for (const auto* queue : {&q1, &q2}) {
    for (const auto& [job, pdf] : *queue) {
      EXPECT_EQ(Pages(pdf), 2) << pdf;
      const std::string text = Shell("pdftotext -layout '" + pdf.string() + "' -");
      EXPECT_NE(text.find("Pagina 2"), std::string::npos) << pdf;
      EXPECT_NE(text.find("Pagina 3"), std::string::npos) << pdf;
      EXPECT_EQ(text.find("Pagina 1"), std::string::npos) << pdf;
      // The text at x = 2000 page units prints at 2000 x 0.5 twips = 50 points.
      EXPECT_NEAR(PaginaLeft(pdf), 50.0, 3.0) << pdf;
    }
  }
  for (const auto* queue : {&q1, &q2}) {
    for (const auto& [job, pdf] : *queue) fs::remove(pdf);
  }
}

}  // namespace
}  // namespace sperlinw_test
