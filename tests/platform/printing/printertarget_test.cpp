// The printer target on real cups-pdf queues: a page range as one job, read back from
// the PDF; a printer that does not exist is reported and leaves the page as it was.
#include "platform/printing/PrinterTarget.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "platform/printing/Printers.h"
#include "tests/engine/QtTestWindow.h"
#include "tests/support/PdfReadback.h"

namespace {

namespace fs = std::filesystem;
// Registering the QtApp environment at static initialisation gives every test a Qt application
// before it runs; gtest takes ownership, and the pointer is kept only so the call happens.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new enginetest::QtApp);

using pdfreadback::Pages;
using pdfreadback::PdfFolder;
using pdfreadback::Shell;

// Tests find their PDF by searching file names for this title, so it combines the process id with
// the steady clock reduced modulo 1000000007; two calls in one test, as in EveryCallIsItsOwnJob,
// get different titles.
std::string UniqueTitle(const std::string& what) {
  return "engine-" + what + "-" + std::to_string(getpid()) + "-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
}

// The PDF that cups-pdf wrote for the job title, once it is complete.
fs::path WaitForPdf(const std::string& queue, const std::string& title) {
  const fs::path folder = PdfFolder(queue);
  // Polls 600 times with 100 ms sleeps, about one minute, and returns an empty path if no complete
  // PDF appears. The error_code overload means a folder that does not exist yet gives an empty
  // pass instead of an exception.
  for (int i = 0; i < 600; ++i) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.find(title) != std::string::npos && name.ends_with(".pdf")) {
        // A matching file that cups-pdf is still writing is skipped until IsCompletePdf accepts
        // it, so a half-written PDF is never counted.
        if (pdfreadback::IsCompletePdf(entry.path())) return entry.path();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

class PrinterTargetTest : public ::testing::Test {
 protected:
  // The working directory is set to the source tree so that relative picture paths such as
  // samples\documents\logo.png resolve. The ASSERT stops the test when QUINTREL_SOURCE_DIR is
  // missing.
  void SetUp() override {
    const char* src = std::getenv("QUINTREL_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    fs::current_path(src);
    window.file = (fs::path(src) / "samples" / "documents" / "fattura.tqw").string();
    engine.ScalaStampa = 1;
    engine.PagCorrente = 1;
    engine.LoadFile();
  }
  // ModoStampa is true only for the StampaDoc call and is reset afterwards, even when the call
  // fails. The bounds are narrowed to int16_t to match PagDa and PagA.
  bool PrintRange(int from, int to) {
    engine.PagDa = static_cast<std::int16_t>(from);
    engine.PagA = static_cast<std::int16_t>(to);
    engine.ModoStampa = true;
    const bool ok = engine.StampaDoc(engine.ModoStampa);
    engine.ModoStampa = false;
    return ok;
  }

  enginetest::QtWindow window;
  printing::PrinterTarget printer;
  // Declared last, so window and printer are already constructed when engine is given them.
  engine::Engine engine{window, printer};
};

// Printing pages 2–3 must produce a two-page job whose text has both footers and no "Pagina 1 di
// 3", and must leave the shown page at 1.
TEST_F(PrinterTargetTest, PageRangeOnCupsPdfQueue) {
  const std::string queue = pdfreadback::TestQueue(1);
  if (queue.empty()) GTEST_SKIP() << "no test printers: eval \"$(scripts/cups start)\" first";
  printing::setCurrentPrinter(queue);
  const std::string title = UniqueTitle("range");
  printer.setJobTitle(title);
  ASSERT_TRUE(PrintRange(2, 3)) << engine.PrintError();
  EXPECT_EQ(engine.PagCorrente, 1);
  const fs::path pdf = WaitForPdf(queue, title);
  ASSERT_FALSE(pdf.empty()) << "no PDF for " << title;
  EXPECT_EQ(Pages(pdf), 2);
  const std::string text = Shell("pdftotext -layout '" + pdf.string() + "' -");
  EXPECT_NE(text.find("Pagina 2 di 3"), std::string::npos) << text;
  EXPECT_NE(text.find("Pagina 3 di 3"), std::string::npos);
  EXPECT_NE(text.find("Condizioni generali di vendita"), std::string::npos);
  EXPECT_NE(text.find("Società soggetta"), std::string::npos);
  EXPECT_NE(text.find("Totale €"), std::string::npos);
  EXPECT_EQ(text.find("Pagina 1 di 3"), std::string::npos);
}

// Two ranges printed in a row must give two separate jobs, each with one page, found under its own
// title.
TEST_F(PrinterTargetTest, EveryCallIsItsOwnJob) {
  const std::string queue = pdfreadback::TestQueue(2);
  if (queue.empty()) GTEST_SKIP() << "no test printers: eval \"$(scripts/cups start)\" first";
  printing::setCurrentPrinter(queue);
  const std::string first = UniqueTitle("copy1"), second = UniqueTitle("copy2");
  printer.setJobTitle(first);
  ASSERT_TRUE(PrintRange(1, 1));
  printer.setJobTitle(second);
  ASSERT_TRUE(PrintRange(3, 3));
  EXPECT_EQ(printer.jobsSent(), 2);
  const fs::path a = WaitForPdf(queue, first), b = WaitForPdf(queue, second);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(Pages(a), 1);
  EXPECT_EQ(Pages(b), 1);
}

// Righe[2] is copied before printing so the test can check that a failed print leaves the shown
// page's lines, the current page and the job state unchanged.
TEST_F(PrinterTargetTest, UnknownPrinterIsReportedByName) {
  printing::setCurrentPrinter("NESSUNA_STAMPANTE");
  engine.PagCorrente = 2;
  engine.LoadFile();
  const std::string shown = engine.Righe[2];
  EXPECT_FALSE(PrintRange(1, 3));
  EXPECT_NE(engine.PrintError().find("NESSUNA_STAMPANTE"), std::string::npos) << engine.PrintError();
  EXPECT_EQ(engine.PagCorrente, 2);
  EXPECT_EQ(engine.Righe[2], shown);
  EXPECT_EQ(printer.jobsSent(), 0);
  EXPECT_FALSE(printer.jobOpen());
}

// Until one is assigned, the current printer is the system's default as libcups finds it
// (here the PRINTER variable or the server's default); with none, a print says so and
// nothing falls back to the first queue.
TEST_F(PrinterTargetTest, CurrentPrinterIsTheSystemDefaultOrNone) {
  const std::string second = pdfreadback::TestQueue(2);
  if (second.empty()) GTEST_SKIP() << "no test printers: eval \"$(scripts/cups start)\" first";
  // Clearing the remembered printer and LPDEST makes currentPrinter depend only on PRINTER and the
  // server in the loop below.
  printing::forgetCurrentPrinterForTests();
  ::unsetenv("LPDEST");
  // Unset gives "" (no server default in the test setup), a real queue gives itself, and an
  // unknown name gives "" rather than falling back.
  const struct {
    const char* printerVariable;  // null: unset
    std::string current;
  } cases[] = {{nullptr, ""}, {second.c_str(), second}, {"NESSUNA_STAMPANTE", ""}};
  for (const auto& c : cases) {
    if (c.printerVariable != nullptr)
      ::setenv("PRINTER", c.printerVariable, 1);
    else
      ::unsetenv("PRINTER");
    EXPECT_EQ(printing::currentPrinter(), c.current) << (c.printerVariable ? c.printerVariable : "unset");
  }
  ::unsetenv("PRINTER");
  // With PRINTER unset and no default, the print fails with a message about the missing default
  // printer, and no job is sent.
  EXPECT_FALSE(PrintRange(1, 1));
  EXPECT_NE(engine.PrintError().find("nessuna stampante predefinita"), std::string::npos) << engine.PrintError();
  EXPECT_EQ(printer.jobsSent(), 0);
}

// Every page shows the logo, drawn and mirrored: the job holds the picture once.
TEST_F(PrinterTargetTest, APictureOnEveryPageIsHeldOnceInTheJob) {
  // Each of the 20 pages is a "PAG" line (for example "PAG  1" from %3d) followed by two PICTURE
  // lines that use the same logo file.
  const fs::path doc = fs::temp_directory_path() / (UniqueTitle("logo") + ".tqw");
  {
    std::ofstream out(doc, std::ios::binary);
    for (int p = 1; p <= 20; ++p) {
      char sep[16];
      std::snprintf(sep, sizeof sep, "PAG%3d", p);
      out << sep << "\r\n"
          << "PICTURE     700  600 2500 1500samples\\documents\\logo.png\r\n"
          << "PICTURE    2500 3000  700 2000samples\\documents\\logo.png\r\n";
    }
  }
  window.file = doc.string();
  engine.PagCorrente = 1;
  engine.LoadFile();
  ASSERT_EQ(engine.NumPagine, 20);
  const fs::path out = fs::temp_directory_path() / (UniqueTitle("logo") + ".pdf");
  printer.setOutputFileName(out.string());
  ASSERT_TRUE(PrintRange(1, 20)) << engine.PrintError();
  EXPECT_EQ(Pages(out), 20);
  // pdfimages -list: one row per picture shown, with the object that holds its pixels
  std::istringstream list(Shell("pdfimages -list '" + out.string() + "'"));
  std::set<std::string> objects;
  int shown = 0;
  // Header and separator lines either fail to yield 11 columns or have a type other than "image",
  // so they are skipped.
  for (std::string line; std::getline(list, line);) {
    std::istringstream cols(line);
    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
    if (!(cols >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object)) continue;
    if (type != "image") continue;
    ++shown;
    objects.insert(object);
  }
  // 40 is 20 pages × 2 placements. A single object number means the pixels are stored once, which
  // keeps the file under 40,000 bytes.
  EXPECT_EQ(shown, 40);
  EXPECT_EQ(objects.size(), 1u);
  EXPECT_LT(fs::file_size(out), 40000u);
  fs::remove(out);
  fs::remove(doc);
}

// With an output file name set, no CUPS queue is needed; pdfinfo must report three pages with A4
// size.
TEST_F(PrinterTargetTest, PdfFileTargetHoldsThePagesInTwips) {
  const fs::path out = fs::temp_directory_path() / (UniqueTitle("file") + ".pdf");
  printer.setOutputFileName(out.string());
  ASSERT_TRUE(PrintRange(1, 3)) << engine.PrintError();
  EXPECT_EQ(Pages(out), 3);
  // A4 portrait, in points
  const std::string info = Shell("pdfinfo '" + out.string() + "'");
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  fs::remove(out);
}

}  // namespace
