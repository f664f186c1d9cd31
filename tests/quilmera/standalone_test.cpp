// The stand-alone quilmera: in this process (its window, a real click, the printed
// event) and as a program (--print, rows, host modules, exit status).
#include <sys/wait.h>

#include <sstream>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/objrt/GridControl.h"
#include "quilmera/ModuleStorage.h"
#include "quilmera/standalone/StandaloneHost.h"
#include "tests/quilmera/QuilmeraTestSupport.h"

using namespace quilmod;
using quilmera_test::Contract;
using quilmera_test::ReadLines;
using testsupport::TempFolder;

namespace {

class Standalone : public ::testing::Test {
 protected:
  // The QApplication is created once and kept for every later test, since widgets need one; argc
  // and argv are static because Qt keeps referring to them for the application's lifetime.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "standalone_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  // Each test gets a fresh folder: modules are found in the build's module folder and log their
  // calls to modules.log there, and the contract file holds two contracts for appliance 000000042
  // and one for 000000043, with "00" as the expected write status.
  void SetUp() override {
    ::setenv("QUINTREL_MODULE_PATH", QUINTREL_MODULE_DIR, 1);
    ::setenv("QUINTREL_MODULE_LOG", dir.file("modules.log").c_str(), 1);
    ASSERT_EQ(contract_samples::WriteContractFile(dir.folder() + "CNTEELEN.DAT",
                                                  {Contract(11, "000000042", "02012021"),
                                                   Contract(12, "000000042", "01012021"), Contract(13, "000000043")})
                  .text(),
              "00");
  }
  // Runs the program through the shell with the same module settings plus any assignments in
  // extra, and appends an echo of the exit status so it can be read back. For output "row\nexit
  // 3\n", status becomes 3 and "row\n" is returned; rfind takes the last marker, so row text
  // containing "exit " does not confuse it.
  std::string Run(const std::string& arguments, int& status) {
    const std::string out = quilmera_test::RunCommand(
        "QUINTREL_MODULE_PATH=" QUINTREL_MODULE_DIR " QUINTREL_MODULE_LOG=" + dir.file("modules.log") + " " + extra +
        " " QUILMERA_PROGRAM " " + arguments + "; echo \"exit $?\"");
    const std::size_t at = out.rfind("exit ");
    status = std::stoi(out.substr(at + 5));
    return out.substr(0, at);
  }
  TempFolder dir;
  // Extra environment assignments placed before the program in Run; empty unless a test sets them.
  std::string extra;
};

}  // namespace

// A folder gains a trailing separator in its own style, and a numeric appliance code is
// zero-padded to nine digits while "A1" stays as given; a space in the folder, a ten-digit code or
// a missing code is refused with a non-empty error.
TEST_F(Standalone, Arguments) {
  struct Case {
    std::vector<const char*> args;
    const char* folder;  // null: refused
    const char* appliance;
    bool print;
  } const cases[] = {
      {{"/data/dati/", "000000042"}, "/data/dati/", "000000042", false},
      {{"/data/dati", "42"}, "/data/dati/", "000000042", false},
      {{"--print", "C:\\QUINTRLW\\DATI", "A1"}, "C:\\QUINTRLW\\DATI\\", "A1", true},
      {{"/data/my dati", "42"}, nullptr, nullptr, false},
      {{"/data", "1234567890"}, nullptr, nullptr, false},
      {{"/data"}, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv{const_cast<char*>("quilmera")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    std::string error;
    const auto o = standalone::ParseArguments(static_cast<int>(argv.size()), argv.data(), error);
    SCOPED_TRACE(c.args.front());
    ASSERT_EQ(o.has_value(), c.folder != nullptr) << error;
    if (!o) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(o->dataFolder, c.folder);
    EXPECT_EQ(o->appliance, c.appliance);
    EXPECT_EQ(o->print, c.print);
  }
}

// Only contracts 11 and 12 belong to appliance 000000042, so the grid has two rows, and row 1 is
// contract 11, which starts later.
TEST_F(Standalone, AClickOnARowPrintsTheEventWithTheContractsCode) {
  Storage().RunsAsMainProgram = true;
  std::ostringstream events;
  standalone::Options options{dir.folder(), "000000042", false};
  standalone::StandaloneHost host(options, events);
  host.show();
  EXPECT_EQ(host.start(), 0);
  objrt::GridControl* grid = host.grid();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->table().rows(), 2);
  EXPECT_EQ(grid->table().columnCount(), 36);
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Codice");
  // rimboque and rimbolit ran after the command word.
  const auto calls = ReadLines(dir.file("modules.log"));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].rfind("rimboque call=1", 0), 0u);
  EXPECT_EQ(calls[1].rfind("rimbolit call=1", 0), 0u);

  QCoreApplication::processEvents();
  // Pending events are processed first so the grid is laid out and visualRect gives a real
  // position to click.
  const QRect cell = grid->visualRect(grid->model()->index(1, 3));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QCoreApplication::sendPostedEvents();
  EXPECT_NE(events.str().find("event 50001 ChosenCode=000000011\n"), std::string::npos) << events.str();
  QTest::keyClick(grid, Qt::Key_F2);
  QCoreApplication::sendPostedEvents();
  EXPECT_NE(events.str().find("event 50113 ChosenCode=000000011\n"), std::string::npos) << events.str();
  Storage().RunsAsMainProgram = false;
}

// Rows come in start-date order, so contract 12 precedes 11, and each row joins its 36 cells with
// 35 tabs.
TEST_F(Standalone, PrintFillsPrintsTheRowsAndEndsWithTheReturnCode) {
  int status = -1;
  std::string out = Run("--print " + dir.folder() + " 42", status);
  EXPECT_EQ(status, 0);
  std::istringstream lines(out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 10), "000000012\t");  // "data iniz" order
  EXPECT_EQ(rows[1].substr(0, 10), "000000011\t");
  EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), '\t'), 35);

  // rimbolit's result is the last call's: the exit status.
  extra = "QUINTREL_MODULE_RESULT_rimbolit=3";
  Run("--print " + dir.folder() + " 42", status);
  EXPECT_EQ(status, 3);

  // A missing file: vardelum reports it, then the host modules run; no rows.
  extra = "QUINTREL_MODULE_RESULT_rimboque=5 QUINTREL_MODULE_RESULT_rimbolit=6";
  // With the folder missing, vardelum's log line is third from last, ahead of the two host
  // modules, and the exit status is rimbolit's 6, not rimboque's 5.
  out = Run("--print " + dir.file("nowhere") + " 42", status);
  EXPECT_EQ(out, "");
  EXPECT_EQ(status, 6);
  const auto calls = ReadLines(dir.file("modules.log"));
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[calls.size() - 3].rfind("vardelum call=1", 0), 0u);

  // A single argument is refused, and the program exits with status 2.
  Run("onlyone", status);
  EXPECT_EQ(status, 2);
}
