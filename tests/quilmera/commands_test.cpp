// The grid commands through the module's entries: a host window in this process loads
// quilmera.so, makes a contract grid with Cquilmera and sends command words with the
// command entry, as the host application does.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/objrt/GridControl.h"
#include "platform/objrt/HostApi.h"
#include "platform/objrt/Objects.h"
#include "quilmera/ContractGridState.h"
#include "quilmera/ObjectGridRows.h"
#include "quilmera/Records.h"
#include "quilmera/RowBuilder.h"
#include "tests/quilmera/QuilmeraTestSupport.h"

using namespace quilmod;
using quilmera_test::Contract;
using quilmera_test::Prime;
using testsupport::TempFolder;

namespace {

using CommandEntry = std::int32_t (*)(const HostBlock*, GridRecord*);
using CreateEntry = std::int32_t (*)(GridCreateRecord*);

// A host window that keeps the user events posted to it.
class HostWindow : public QWidget {
 public:
  std::vector<std::pair<std::int32_t, std::uint16_t>> events;

 protected:
  void customEvent(QEvent* e) override {
    if (e->type() == objrt::UserEvent::eventType()) {
      const auto* u = static_cast<objrt::UserEvent*>(e);
      events.emplace_back(u->tag(), u->code());
    }
  }
};

class Commands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "commands_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    module_ = ::dlopen(QUILMERA_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << ::dlerror();
    command_ = reinterpret_cast<CommandEntry>(::dlsym(module_, "quilmera"));
    create_ = reinterpret_cast<CreateEntry>(::dlsym(module_, "Cquilmera"));
    ASSERT_EQ(objrt_register_control_class("quilmera.contratti", kContractGridState.data(),
                                           static_cast<std::uint32_t>(kContractGridState.size())),
              0);
  }

  void SetUp() override {
    ::setenv("QUINTREL_MODULE_PATH", QUINTREL_MODULE_DIR, 1);
    ::setenv("QUINTREL_MODULE_LOG", dir.file("modules.log").c_str(), 1);
    window.resize(1000, 600);
    window.show();
    record = quilmera_test::GridRecordFor(dir.folder(), "000000200");
    GridCreateRecord create;
    std::memset(&create, 0, sizeof create);
    create.EventTag.set(7);
    create.ParentWindow.set(static_cast<std::int32_t>(objrt_register_window(&window)));
    create.Width.set(1000);
    create.Height.set(600);
    SetField(create.ControlClass, "quilmera.contratti");
    create.GridRecordAddress.set(static_cast<std::int32_t>(objrt_register_block(&record, sizeof record)));
    create_(&create);
    grid = objrt::ControlSite::fromHandle(static_cast<objrt::Handle>(create.ControlRef.get())).control();
    ASSERT_NE(grid, nullptr);
    codi = grid->table().columnWithName("codi");
    ASSERT_EQ(codi, 0);
  }
  void TearDown() override { delete grid; }

  std::int32_t Command(std::string_view word) {
    SetField(record.CommandWord, word);
    return command_(nullptr, &record);
  }
  // CNTEELEN.DAT with `n` contracts of appliance 000000200 (prime codes 1..n) and one
  // of appliance 000000300, then "TABE FILL".
  void Fill(unsigned n) {
    std::vector<std::string> contracts;
    for (unsigned i = 1; i <= n; ++i) contracts.push_back(Contract(i, "000000200", "01012020"));
    contracts.push_back(Contract(n + 1, "000000300"));
    ASSERT_EQ(contract_samples::WriteContractFile(dir.folder() + "CNTEELEN.DAT", contracts).text(), "00");
    Command("TABE FILL");
    ASSERT_EQ(Rows(), static_cast<int>(n));
  }
  int Rows() const { return grid->table().rows(); }
  std::string Code(int row) const { return grid->table().cellText(row, codi); }
  std::string Text(int row, int column) const { return grid->table().cellText(row, column); }
  void SetCurrentRow(int row) { grid->selectRows(row, row, true); }
  std::string Bytes(std::size_t offset, std::size_t length) const {
    return std::string(reinterpret_cast<const char*>(&record) + offset, length);
  }

  static void* module_;
  static CommandEntry command_;
  static CreateEntry create_;
  TempFolder dir;
  HostWindow window;
  GridRecord record;
  objrt::GridControl* grid = nullptr;
  int codi = -1;
};

void* Commands::module_ = nullptr;
CommandEntry Commands::command_ = nullptr;
CreateEntry Commands::create_ = nullptr;

}  // namespace

TEST_F(Commands, FillPutsThePrimeCodeInColumnCodi) {
  Fill(3);
  EXPECT_EQ(Code(0), Prime(1));
  EXPECT_EQ(Code(2), Prime(3));
  EXPECT_EQ(Text(0, grid->table().columnWithName("appa codi")), "000000200");
}

// The rows of a fill go through one row array and one safe array, used again row after
// row: every cell must hold its own contract's text, whatever the rows before it held
// (longer or shorter texts, texts of spaces).
TEST_F(Commands, EveryCellOfAFillHoldsItsOwnContractsText) {
  std::vector<std::string> contracts;
  for (unsigned i = 1; i <= 6; ++i) contracts.push_back(Contract(i, "000000200"));
  contracts[1].replace(518, 50, std::string(50, ' '));  // "desc" of spaces after a long one
  contracts[2].replace(426, 1, "X");                    // "tipo disd" and "inte" with no text
  contracts[2].replace(437, 1, "X");
  contracts[3].replace(518, 50, "Short" + std::string(45, ' '));
  contracts.push_back(Contract(7, "000000300"));
  ASSERT_EQ(contract_samples::WriteContractFile(dir.folder() + "CNTEELEN.DAT", contracts).text(), "00");
  Command("TABE FILL");
  ASSERT_EQ(Rows(), 6);
  const auto lookup = [this](std::string_view name) { return grid->table().columnWithName(name); };
  for (int r = 0; r < Rows(); ++r) {
    const RowArray expected = BuildRow(contracts[static_cast<std::size_t>(r)].data(), lookup);
    for (int c = 0; c < grid->table().columnCount(); ++c) {
      const std::size_t i = static_cast<std::size_t>(c);
      EXPECT_EQ(Text(r, c), i < expected.size() ? expected[i].value_or("") : "") << "row " << r << " column " << c;
    }
  }
}

// The safe array of a fill's rows is overwritten in place while the rows hold texts in
// the same elements; a row with texts in fewer elements must not keep the texts of the
// row before it in the others.
TEST_F(Commands, ARowWithFewerTextsThanTheRowBeforeLeavesTheOthersEmpty) {
  RowArray both;
  both[1] = "first";
  both[2] = "second";
  RowArray one;
  one[1] = "third";
  {
    ObjectGridRows rows{objrt::RowSet(grid), objrt::ColumnSet(grid)};
    rows.resetRows();
    rows.appendRow(both);
    rows.appendRow(one);
    rows.appendRow(both);
  }
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Text(0, 2), "second");
  EXPECT_EQ(Text(1, 1), "third");
  EXPECT_EQ(Text(1, 2), "");
  EXPECT_EQ(Text(2, 1), "first");
  EXPECT_EQ(Text(2, 2), "second");
}

// A fill builds each row straight into the safe array of the row before: when a row
// puts no text into a column that the row before filled, that cell must be empty, not
// the text of the row before.
TEST_F(Commands, ARecordWithAColumnLessThanTheRecordBeforeLeavesItsCellEmpty) {
  struct HidingGrid : ObjectGridRows {
    using ObjectGridRows::ObjectGridRows;
    bool hideDesc = false;
    int columnWithName(std::string_view name) override {
      return hideDesc && name == "desc" ? -1 : ObjectGridRows::columnWithName(name);
    }
  };
  const int desc = grid->table().columnWithName("desc");
  const std::string first = Contract(1, "000000200");
  const std::string second = Contract(2, "000000200");
  const std::string third = Contract(3, "000000200");
  RowArray scratch;
  {
    HidingGrid rows{objrt::RowSet(grid), objrt::ColumnSet(grid)};
    rows.resetRows();
    rows.appendRecord(first.data(), scratch);
    rows.hideDesc = true;
    rows.appendRecord(second.data(), scratch);
    rows.hideDesc = false;
    rows.appendRecord(third.data(), scratch);
  }
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Text(0, desc), first.substr(518, 50));
  EXPECT_EQ(Text(1, desc), "");
  EXPECT_EQ(Code(1), Prime(2));
  EXPECT_EQ(Text(2, desc), third.substr(518, 50));
}

TEST_F(Commands, ColourSixCellsInOrderThenColoCaseWritesTheLast) {
  Fill(4);
  std::memset(reinterpret_cast<char*>(&record) + 68, 'x', 20);
  Command("COLOR");
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 5; ++c) {
      SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
      const bool coloured = (r == 1 || r == 2) && c >= 1 && c <= 3;
      EXPECT_EQ(grid->table().cellBackColor(r, c).has_value(), coloured);
      if (coloured) {
        EXPECT_EQ(*grid->table().cellBackColor(r, c), QColor(0x00, 0xAA, 0x00));
        EXPECT_EQ(*grid->table().cellForeColor(r, c), QColor(0xFF, 0xFF, 0xFF));
      }
    }
  }
  EXPECT_EQ(Bytes(48, 40), std::string(40, ' '));

  // The text comes from offsets 68-82; "COLO CASE" writes it into cell (2, 3), the last
  // one coloured, and blanks 48-87 again.
  std::memcpy(reinterpret_cast<char*>(&record) + 68, "Nuovo testo 15!xxxxx", 20);
  Command("COLO CASE");
  EXPECT_EQ(Text(2, 3), "Nuovo testo 15!");
  EXPECT_EQ(Bytes(48, 40), std::string(40, ' '));
}

TEST_F(Commands, ColoCaseAfterGetSelWritesCellOneOne) {
  Fill(3);
  Command("GET SEL");
  std::memcpy(reinterpret_cast<char*>(&record) + 68, "ABCDEFGHIJKLMNO", 15);
  Command("COLO CASE");
  EXPECT_EQ(Text(1, 1), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(Code(1), Prime(2));
}

TEST_F(Commands, ARealClickHandsTheRowsCodeAndColoCaseWritesIt) {
  Fill(5);
  QCoreApplication::processEvents();
  const QRect cell = grid->visualRect(grid->model()->index(3, 2));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(std::string(record.ChosenCode, 9), Prime(4));
  ASSERT_FALSE(window.events.empty());
  EXPECT_EQ(window.events.back(), (std::pair<std::int32_t, std::uint16_t>(7, 50001)));

  std::memcpy(reinterpret_cast<char*>(&record) + 68, "cliccato       ", 15);
  Command("COLO CASE");
  EXPECT_EQ(Code(3), "cliccato       ");
}

TEST_F(Commands, ClearThenAppendGivesOneRowOfTheRecordArea) {
  Fill(3);
  Command("TABE CLEAR");
  EXPECT_EQ(Rows(), 0);
  Command("TABE APPEND");
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Code(0), Prime(4));  // the contract of the next appliance ended the fill
  EXPECT_EQ(Text(0, grid->table().columnWithName("appa codi")), "000000300");
}

TEST_F(Commands, InsertAtTheCurrentRowAndAbove100000AtRowZero) {
  Fill(1);
  for (int i = 0; i < 100001; ++i) grid->table().appendRow({"filler"});
  struct Case {
    int current;
    int insertedAt;
  } const cases[] = {{100001, 0}, {100000, 100000}, {2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    const int before = Rows();
    SetCurrentRow(c.current);
    Command("INSERT");
    ASSERT_EQ(Rows(), before + 1);
    EXPECT_EQ(Code(c.insertedAt), Prime(2));
    EXPECT_EQ(grid->currentRowNumber(), c.insertedAt);
    EXPECT_EQ(grid->selectedRowNumbers(), std::vector<int>{c.insertedAt});
  }
}

TEST_F(Commands, InsertAfterAppendsAtTheEndOrInsertsAfterTheCurrentRow) {
  Fill(5);
  SetCurrentRow(4);  // the last of five: appended, row 5 selected
  Command("INSERT AFTER");
  ASSERT_EQ(Rows(), 6);
  EXPECT_EQ(Code(5), Prime(6));
  EXPECT_EQ(grid->selectedRowNumbers(), std::vector<int>{5});

  Fill(9);
  SetCurrentRow(4);  // of nine: inserted at 5
  Command("INSERT AFTER");
  ASSERT_EQ(Rows(), 10);
  EXPECT_EQ(Code(5), Prime(10));
  EXPECT_EQ(Code(6), Prime(6));
  EXPECT_EQ(grid->selectedRowNumbers(), std::vector<int>{5});
}

TEST_F(Commands, SelectionWords) {
  Fill(4);
  Command("TABE EVID PRIM");
  EXPECT_EQ(grid->selectedRowNumbers(), std::vector<int>{0});
  SetCurrentRow(2);
  Command("UNSELECT");
  EXPECT_TRUE(grid->selectedRowNumbers().empty());
  Command("EVID RIGA");
  EXPECT_EQ(grid->selectedRowNumbers(), std::vector<int>{2});

  Command("TABE CLEAR");
  Command("TABE EVID PRIM");  // no rows: nothing to select, nothing fails
  EXPECT_TRUE(grid->selectedRowNumbers().empty());
}

TEST_F(Commands, AggiRigaRebuildsTheCurrentRow) {
  Fill(3);
  SetCurrentRow(1);
  Command("AGGI RIGA");  // the record area holds the next appliance's contract
  EXPECT_EQ(Code(1), Prime(4));
  EXPECT_EQ(Code(0), Prime(1));
  EXPECT_EQ(Rows(), 3);
}

TEST_F(Commands, CopyTablePutsEveryRowOnTheClipboardAndKeepsTheCurrentRow) {
  Fill(3);
  SetCurrentRow(1);
  Command("COPYTABE");
  const QString text = QApplication::clipboard()->text();
  const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  for (int r = 0; r < 3; ++r) {
    const QStringList cells = lines[r].split('\t');
    EXPECT_EQ(cells.size(), 36);
    EXPECT_EQ(cells[0].toStdString(), Prime(static_cast<unsigned>(r + 1)));
  }
  EXPECT_EQ(grid->selectType(), 1);
  EXPECT_EQ(grid->selectedRowNumbers(), std::vector<int>{1});
}

TEST_F(Commands, ResetAndRefresh) {
  Fill(3);
  Command("REFRESH");
  EXPECT_EQ(Rows(), 3);
  Command("DT CREA");
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(grid->table().columnCount(), 36);
}

TEST_F(Commands, FillOfAMissingFileReturnsVardelumsResult) {
  ::setenv("QUINTREL_MODULE_RESULT_vardelum", "42", 1);
  EXPECT_EQ(Command("TABE FILL"), 42);
  ::unsetenv("QUINTREL_MODULE_RESULT_vardelum");
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Command("REFRESH"), 42);  // no entry resets it
  const auto calls = quilmera_test::ReadLines(dir.file("modules.log"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find("StatusText(12)=[status-3/5..]"), std::string::npos) << calls[0];
}
