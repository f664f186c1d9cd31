// A print run of sperlint on a cups-pdf test queue (eval "$(scripts/cups start)"): two
// copies are two PDFs with the chosen pages, at the print scale of 1 that sperlint starts on.
#include <chrono>
#include <thread>

#include "tests/sperlint/Fixture.h"
#include "tests/support/PdfReadback.h"

namespace sperlint_test {
namespace {

namespace fs = std::filesystem;
using pdfreadback::JobPdfs;
using pdfreadback::Shell;

class SperlintCupsTest : public SperlintTest {
 protected:
  void SetUp() override {
    SperlintTest::SetUp();
    printing::setPrinterListForTests(nullptr);  // the real CUPS collection
    queue = pdfreadback::TestQueue(1);
    if (queue.empty()) GTEST_SKIP() << "no test printers: eval \"$(scripts/cups start)\" first";
    for (const auto& [job, pdf] : JobPdfs(queue)) fs::remove(pdf);  // left by an earlier process
  }
  std::string queue;
};

TEST_F(SperlintCupsTest, TwoCopiesAreTwoPdfsAtScaleOne) {
  std::ofstream(file, std::ios::binary) << sperlinw_test::Document(3, "Prova CUPS");
  StartProgram(true);
  ASSERT_DOUBLE_EQ(engine().ScalaStampa, 1.0);
  disp().BUTTPRNT.userClick();
  int row = -1;
  for (int r = 0; r < sperlinw::FormPrint::kRows; ++r)
    if (dialog().PRTNAME[r]->text() == queue) row = r;
  ASSERT_GE(row, 0);
  dialog().PRTCOPY[row]->setText("2");
  dialog().BOXDALPAG.setText("1");
  dialog().BOXALLPAG.setText("2");
  dialog().BUTTPRNT.userClick();
  EXPECT_FALSE(erroValori().visible()) << erroValori().Label1.caption();
  EXPECT_FALSE(dialog().visible());
  EXPECT_TRUE(disp().enabled());

  std::map<int, fs::path> pdfs;
  for (int i = 0; i < 600 && pdfs.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pdfs = JobPdfs(queue);
  }
  ASSERT_EQ(pdfs.size(), 2u);
  for (const auto& [job, pdf] : pdfs) {
    EXPECT_EQ(pdfreadback::Pages(pdf), 2) << pdf;
    const std::string text = Shell("pdftotext -layout '" + pdf.string() + "' -");
    EXPECT_NE(text.find("Pagina 1"), std::string::npos) << pdf;
    EXPECT_NE(text.find("Pagina 2"), std::string::npos) << pdf;
    EXPECT_EQ(text.find("Pagina 3"), std::string::npos) << pdf;
    // The text at x = 2000 page units prints at 2000 twips = 100 points.
    EXPECT_NEAR(pdfreadback::PaginaLeft(pdf), 100.0, 3.0) << pdf;
    fs::remove(pdf);
  }
}

}  // namespace
}  // namespace sperlint_test
