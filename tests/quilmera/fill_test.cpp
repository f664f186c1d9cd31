// "TABE FILL": the contracts of one appliance from CNTEELEN.DAT, over a recording grid.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "platform/modules/Modules.h"
#include "quilmera/ContractLoading.h"
#include "samples/contracts/ContractSamples.h"
#include "tests/quilmera/QuilmeraTestSupport.h"

using namespace quilmod;
using quilmera_test::Contract;
using quilmera_test::GridRecordFor;
using quilmera_test::ReadLines;
using testsupport::TempFolder;

namespace {

// A grid with the row builder's columns, in the fill order, and "codi"; it keeps the
// rows it is given.
struct RecordingGrid : GridRows {
  // Every row handed over since the last reset, in order; the tests compare these copies with what
  // the fill should have built.
  std::vector<RowArray> rows;
  // Counts resetRows calls; the tests expect one per FillTable call, even a fill that finds no
  // contract or cannot open the file.
  int resets = 0;
  // A column's index is its position in RowColumnNames, so every row index used in these tests
  // follows that order; unknown names give -1.
  int columnWithName(std::string_view name) override {
    const auto& names = RowColumnNames();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
  }
  void appendRow(const RowArray& row) override { rows.push_back(row); }
  void resetRows() override {
    rows.clear();
    ++resets;
  }
  // The "codi" column of every row.
  std::vector<std::string> codes() const {
    std::vector<std::string> out;
    // Element 35 is "codi"; "?" marks a row that left that element empty, so such a row shows up
    // in the comparison instead of vanishing.
    for (const RowArray& r : rows) out.push_back(r[35].value_or("?"));
    return out;
  }
};

// Each test gets a fresh temporary folder, a common area of spaces, contract storage built over it
// and an empty recording grid.
class Fill : public ::testing::Test {
 protected:
  // The log goes into the test's own folder so each test reads only its own vardelum calls;
  // clearing the result variable keeps one test's forced result out of the next.
  void SetUp() override {
    ::setenv("QUINTREL_MODULE_PATH", QUINTREL_MODULE_DIR, 1);
    ::setenv("QUINTREL_MODULE_LOG", dir.file("modules.log").c_str(), 1);
    ::unsetenv("QUINTREL_MODULE_RESULT_vardelum");
  }
  // Unset again after the test, because MissingFileIsReportedThroughVardelum sets it and every
  // test shares one process environment.
  void TearDown() override { ::unsetenv("QUINTREL_MODULE_RESULT_vardelum"); }

  // CNTEELEN.DAT in `folder` (with its separator) holding `contracts`.
  void Write(const std::string& folder, const std::vector<std::string>& contracts) {
    // The folder is joined to the file name as it stands, so callers pass it with its trailing
    // separator unless a test wants the two run together.
    ASSERT_EQ(contract_samples::WriteContractFile(folder + "CNTEELEN.DAT", contracts).text(), "00");
  }
  // Storage and grid stay the same across calls within a test, so return code, file name and
  // record area carry from one fill to the next; several tests rely on that.
  std::vector<std::string> FillCodes(const std::string& folder, const std::string& appliance) {
    auto g = GridRecordFor(folder, appliance);
    FillTable(storage, g, grid);
    return grid.codes();
  }
  // One log line per vardelum call, so an empty list means the fill reported nothing.
  std::vector<std::string> VardelumCalls() const { return ReadLines(dir.file("modules.log")); }

  TempFolder dir;
  // Declared before storage so it is already filled with spaces when storage is built from it.
  std::array<char, kCommonAreaLength> common = [] {
    std::array<char, kCommonAreaLength> a;
    a.fill(' ');
    return a;
  }();
  ContractStorage storage{common};
  RecordingGrid grid;
};

// Three appliances; 000000200 has contracts in an order other than their prime codes.
std::vector<std::string> ThreeAppliances() {
  // Prime codes 1 to 7 in order; 000000100 has 1 and 6, 000000200 has 2, 3, 5 and 7, 000000300 has
  // 4.
  return {
      Contract(1, "000000100", "05012021"), Contract(2, "000000200", "10012021"), Contract(3, "000000200", "02012021"),
      Contract(4, "000000300", "01012021"), Contract(5, "000000200", "10012021"), Contract(6, "000000100", "01012021"),
      Contract(7, "000000200", "01022020"),
  };
}

}  // namespace

TEST_F(Fill, ContractsOfTheApplianceInStartDateThenPrimeCodeOrder) {
  Write(dir.folder(), ThreeAppliances());
  // "data iniz" is compared as it stands (day first): 01022020 < 02012021 < 10012021.
  EXPECT_EQ(FillCodes(dir.folder(), "000000200"),
            (std::vector<std::string>{"000000007", "000000003", "000000002", "000000005"}));
  // One fill, one reset: the grid is emptied once before the rows are added.
  EXPECT_EQ(grid.resets, 1);
  EXPECT_EQ(grid.rows[0][3], "000000200");  // "appa codi"
  // The eight stored digits "01022020" show as day, month and two-digit year.
  EXPECT_EQ(grid.rows[0][6], "01/02/20");   // "data iniz"
  EXPECT_FALSE(storage.ContractFile.isOpen());
  // The fill closes the file itself, so the last status is the close's.
  EXPECT_EQ(std::string(storage.Status.LastFileStatus, 2), "00");  // the close
  EXPECT_TRUE(VardelumCalls().empty());
  // The record area keeps the record that ended the loop: the next appliance's first.
  EXPECT_EQ(std::string(storage.ContractRecord, 9), "000000004");
}

// Each case runs on the same storage and grid, so the record area check also shows that every fill
// overwrites what the previous one left.
TEST_F(Fill, EndsOfTheLoop) {
  Write(dir.folder(), ThreeAppliances());
  struct Case {
    const char* appliance;
    std::vector<std::string> codes;
    const char* recordAreaPrime;  // what the record area holds afterwards
  } const cases[] = {
      {"000000150", {}, "000000007"},             // none: the next appliance's first ends it
      {"000000999", {}, "000000000"},             // beyond the last: start 23, read 46
      {"000000300", {"000000004"}, "000000004"},  // the last of the file: read gives 10
      {"000000100", {"000000006", "000000001"}, "000000007"},
      {"000000000", {}, "000000006"},  // before the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appliance);
    EXPECT_EQ(FillCodes(dir.folder(), c.appliance), c.codes);
    EXPECT_EQ(std::string(storage.ContractRecord, 9), c.recordAreaPrime);
  }
  // Five cases, five fills, each with its own reset.
  EXPECT_EQ(grid.resets, 5);
  EXPECT_TRUE(VardelumCalls().empty());
  // None of these ends calls vardelum, so the return code stays 0 throughout.
  EXPECT_EQ(storage.ReturnCode(), 0);
}

TEST_F(Fill, EachFillEmptiesTheGridFirst) {
  Write(dir.folder(), ThreeAppliances());
  FillCodes(dir.folder(), "000000200");
  // Two rows, not six: the second fill dropped the four rows of the first.
  EXPECT_EQ(FillCodes(dir.folder(), "000000100").size(), 2u);
}

TEST_F(Fill, MissingFileIsReportedThroughVardelum) {
  ::setenv("QUINTREL_MODULE_RESULT_vardelum", "7", 1);
  // No file was written in this test's folder, so the open fails; the three rows set here must
  // still be gone afterwards.
  grid.rows.resize(3);  // rows of an earlier fill go
  EXPECT_TRUE(FillCodes(dir.folder(), "000000200").empty());
  EXPECT_EQ(storage.ReturnCode(), 7);
  const auto calls = VardelumCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find("StatusOperation(2)=[OP]"), std::string::npos) << calls[0];
  EXPECT_NE(calls[0].find("StatusText(12)=[status-3/5..]"), std::string::npos) << calls[0];
  EXPECT_NE(calls[0].find("FileText(150)=[CNTEELEN: " + dir.folder() + "CNTEELEN.DAT]"), std::string::npos) << calls[0];
  // The fill's return code is the 7 that vardelum was made to return.
  EXPECT_NE(calls[0].find("result=7"), std::string::npos);

  // A later fill that succeeds leaves the return code as vardelum gave it.
  ::unsetenv("QUINTREL_MODULE_RESULT_vardelum");
  Write(dir.folder(), ThreeAppliances());
  EXPECT_EQ(FillCodes(dir.folder(), "000000300").size(), 1u);
  // Success does not reset the return code, and vardelum is not called again.
  EXPECT_EQ(storage.ReturnCode(), 7);
  EXPECT_EQ(VardelumCalls().size(), 1u);
}

TEST_F(Fill, FileNameIsTheDataFolderRunTogetherWithCntEelenDat) {
  Write(dir.folder(), ThreeAppliances());
  // Without a trailing separator the folder's last name and the file's run together.
  const std::string bare = dir.file("dati");
  Write(bare, {Contract(9, "000000200")});
  EXPECT_EQ(FillCodes(bare, "000000200"), std::vector<std::string>{"000000009"});
  // The stored name is 265 characters padded with spaces; 12 is the length of "CNTEELEN.DAT".
  EXPECT_EQ(storage.contractFileName(), bare + "CNTEELEN.DAT" + std::string(265 - bare.size() - 12, ' '));

  // A shorter folder after a longer one leaves nothing of the earlier name.
  const std::string longer = dir.folder() + "a/b/c/../../../";
  FillCodes(longer, "000000200");
  FillCodes(dir.folder(), "000000200");
  EXPECT_EQ(storage.contractFileName(),
            dir.folder() + "CNTEELEN.DAT" + std::string(265 - dir.folder().size() - 12, ' '));
  // Four rows from the last fill, whose folder holds the four contracts of 000000200.
  EXPECT_EQ(grid.rows.size(), 4u);

  // The folder ends at its first space.
  EXPECT_EQ(FillCodes(dir.folder() + " anything after", "000000200").size(), 4u);
}

// The drive letter maps through QUINTREL_DRIVE_Q to the test's Quintrel folder; the path names
// "dati" in lower case while the folder is created as DATI, and the fill is still expected to find
// the file.
TEST_F(Fill, WindowsDataFolderGoesThroughTheDriveMapping) {
  std::filesystem::create_directories(dir.file("Quintrel/DATI"));
  Write(dir.file("Quintrel/DATI/"), ThreeAppliances());
  ::setenv("QUINTREL_DRIVE_Q", dir.file("Quintrel").c_str(), 1);
  EXPECT_EQ(FillCodes("q:\\dati\\", "000000300"), std::vector<std::string>{"000000004"});
  ::unsetenv("QUINTREL_DRIVE_Q");
  EXPECT_TRUE(VardelumCalls().empty());
}

TEST_F(Fill, A150CharacterFolderGivesA162CharacterName) {
  std::string folder = dir.folder();
  // Pads with 'd' up to 149 characters, then the separator makes exactly 150.
  folder += std::string(150 - folder.size() - 1, 'd') + "/";
  ASSERT_EQ(folder.size(), 150u);
  FillCodes(folder, "000000200");  // the folder does not exist: the open fails
  // 150 characters of folder plus 12 of file name: the first padding space sits at 162.
  EXPECT_EQ(storage.contractFileName().find(' '), 162u);
  EXPECT_EQ(storage.contractFileName().substr(0, 162), folder + "CNTEELEN.DAT");
  const auto calls = VardelumCalls();
  ASSERT_EQ(calls.size(), 1u);
  // FileText holds 150 characters and "CNTEELEN: " takes 10, so only the first 140 of the folder
  // fit.
  EXPECT_NE(calls[0].find("FileText(150)=[CNTEELEN: " + folder.substr(0, 140) + "]"), std::string::npos) << calls[0];
}

TEST_F(Fill, CopiesTheCommonAreaButItsLastCharacter) {
  auto g = GridRecordFor(dir.folder(), "000000200");
  char* bytes = reinterpret_cast<char*>(&g);
  // Fills the 443 bytes from offset 3190 with a letter pattern so any byte copied to the wrong
  // place would show.
  for (std::size_t i = 0; i < 443; ++i) bytes[3190 + i] = static_cast<char>('A' + i % 26);
  storage.CommonArea[443] = '#';
  bytes[3190 + 443] = '!';
  // Offset 82 of the common area is where the data folder starts; a space there leaves the folder
  // empty.
  bytes[3190 + 82] = ' ';  // no data folder: the name is "CNTEELEN.DAT" in the working folder
  FillTable(storage, g, grid);
  EXPECT_EQ(std::string(storage.CommonArea.data(), 443), std::string(bytes + 3190, 443));
  // Only 443 of the common area's bytes are copied: the last one keeps its '#' although the record
  // holds '!' there.
  EXPECT_EQ(storage.CommonArea[443], '#');
  EXPECT_EQ(storage.contractFileName().substr(0, 13), "CNTEELEN.DAT ");
}

TEST_F(Fill, AppendAfterAFillAddsTheContractThatEndedIt) {
  Write(dir.folder(), ThreeAppliances());
  FillCodes(dir.folder(), "000000100");
  // After the fill of 000000100 the record area holds contract 7, the first of 000000200, and that
  // is the row appended.
  AppendRow(storage, grid);
  EXPECT_EQ(grid.codes(), (std::vector<std::string>{"000000006", "000000001", "000000007"}));
  EXPECT_EQ(grid.rows.back()[3], "000000200");
}

using CommonAreaBytes = std::array<char, kCommonAreaLength>;

TEST_F(Fill, ExitRoutineClosesAFileLeftOpen) {
  Write(dir.folder(), ThreeAppliances());
  storage.Status.ReturnCode = 3;
  ASSERT_EQ(storage.ContractFile.openInputOutput(dir.folder() + "CNTEELEN.DAT").text(), "00");
  // Closes the open file and returns the return code set above.
  EXPECT_EQ(ContractFileExit(storage), 3);
  EXPECT_FALSE(storage.ContractFile.isOpen());
  EXPECT_EQ(ContractFileExit(storage), 3);  // nothing open: nothing to do
  // Registered as an exit routine, it closes the file when the program ends with the
  // file open. The checker, registered first, runs last.
  static std::string name;
  // Kept static so the captureless lambdas in the child process can reach it.
  name = dir.folder() + "CNTEELEN.DAT";
  ASSERT_EXIT(
      {
        static CommonAreaBytes area;
        static ContractStorage* module = nullptr;
        static recfile::ExitRoutine checker{[] { std::_Exit(module->ContractFile.isOpen() ? 8 : 0); }};
        static ContractStorage contracts{area};
        static recfile::ExitRoutine exitRoutine{[] { ContractFileExit(contracts); }};
        module = &contracts;
        if (!contracts.ContractFile.openInputOutput(name).successful()) std::_Exit(9);
        recfile::endProgram(5);
      },
      ::testing::ExitedWithCode(0), "");
  // The parent process's own storage is untouched by the child, and a fill of the same file still
  // finds both contracts of 000000100.
  EXPECT_EQ(FillCodes(dir.folder(), "000000100").size(), 2u);
}

namespace {

// Compiles the COBOL writer and reader once per suite; the compiler's output is kept to explain a
// failed build.
class CobolFile : public Fill {
 protected:
  static void SetUpTestSuite() {
    programs_ = new TempFolder;
    for (const char* p : {"cntwrite", "cntread"}) {
      output_ += quilmera_test::RunCommand(std::string("cobc -x -I ") + CONTRACT_COBOL_DIR + " -o " +
                                           programs_->file(p) + " " + CONTRACT_COBOL_DIR + "/" + p + ".cob 2>&1");
    }
  }
  static void TearDownTestSuite() {
    delete programs_;
    programs_ = nullptr;
  }
  void SetUp() override {
    Fill::SetUp();
    // Skipped rather than failed where no COBOL compiler is present; otherwise a missing program
    // reports the compile output.
    if (quilmera_test::RunCommand("command -v cobc").empty()) GTEST_SKIP() << "cobc is not installed";
    ASSERT_TRUE(std::filesystem::exists(programs_->file("cntread"))) << output_;
  }
  static TempFolder* programs_;
  static std::string output_;
};
TempFolder* CobolFile::programs_ = nullptr;
std::string CobolFile::output_;

}  // namespace

TEST_F(CobolFile, FillReadsAFileWrittenByACobolProgram) {
  const std::vector<std::string> contracts = ThreeAppliances();
  std::string flat;
  for (const std::string& c : contracts) flat += c;
  // The seven records joined with no separators, as the writer reads them from CNTSOURCE.
  std::ofstream(dir.file("contracts.flat"), std::ios::binary) << flat;
  const std::string transcript =
      quilmera_test::RunCommand("CNTFILE='" + dir.folder() + "CNTEELEN.DAT' CNTSOURCE='" + dir.file("contracts.flat") +
                                "' " + programs_->file("cntwrite"));
  ASSERT_EQ(
      transcript, "OPEN 00\n" + [] {
        std::string w;
        for (int i = 0; i < 7; ++i) w += "WRITE 00\n";
        return w;
      }() + "CLOSE 00\n");
  // The file written by COBOL gives the same order as the one written by the samples library.
  EXPECT_EQ(FillCodes(dir.folder(), "000000200"),
            (std::vector<std::string>{"000000007", "000000003", "000000002", "000000005"}));
  // Row 2 of the order 7, 3, 2, 5 is contract 2, which is contracts[1].
  EXPECT_EQ(grid.rows[2], BuildRow(contracts[1].data(), [this](std::string_view n) { return grid.columnWithName(n); }));
}

TEST_F(CobolFile, CobolReadsTheSampleFileAsTheFillDoes) {
  contract_samples::SampleOptions options;
  options.contracts = 400;
  // 30 of the 400 contracts go to 000000042; the test checks that the fill finds exactly those.
  options.fixed = {{"000000042", 30}};
  Write(dir.folder(), contract_samples::SampleContracts(options));
  for (const std::string appliance : {"000000042", "000000103", "000000999"}) {
    SCOPED_TRACE(appliance);
    std::string expected = "OPEN 00\n";
    const auto codes = FillCodes(dir.folder(), appliance);
    // No contract of 000000999 exists, so the reader's START reports 23 instead of 00.
    expected += appliance == "000000999" ? "START 23\n" : "START 00\n";
    // Each row gives its code, a space and the day and month from "dd/mm/yy", with no line break,
    // matching the shortened reader lines below.
    for (const RowArray& row : grid.rows) expected += *row[35] + " " + row[6]->substr(0, 2) + row[6]->substr(3, 2);
    const std::string transcript = quilmera_test::RunCommand(
        "CNTFILE='" + dir.folder() + "CNTEELEN.DAT' CNTAPPA=" + appliance + " " + programs_->file("cntread"));
    // The COBOL lines carry all eight digits of "data iniz"; the grid shows six.
    std::string shortened;
    for (std::size_t at = 0; at < transcript.size();) {
      const std::size_t end = transcript.find('\n', at);
      const std::string line = transcript.substr(at, end - at);
      at = end + 1;
      // A row line is 9 code characters, a space and 8 date digits; keeping 14 drops the year and
      // the line break, so e.g. "000000007 01022020" becomes "000000007 0102".
      if (line.size() == 18 && line[9] == ' ')
        shortened += line.substr(0, 14);
      else
        shortened += line + "\n";
    }
    EXPECT_EQ(shortened, expected + "CLOSE 00\n");
    if (appliance == "000000042") {
      EXPECT_EQ(codes.size(), 30u);
    }
  }
}

TEST(SampleContracts, EveryCodeAndMagnitudeAppears) {
  contract_samples::SampleOptions options;
  options.contracts = 300;
  options.appliances = 4;
  options.fixed = {{"000000042", 25}};
  const auto contracts = contract_samples::SampleContracts(options);
  // 4 random appliances plus the fixed one give the 5 distinct codes checked below.
  ASSERT_EQ(contracts.size(), 300u);
  std::set<char> cancellations, roles;
  std::set<std::string> appliances;
  std::set<std::size_t> magnitudes;  // integer digits of "impo"
  bool oddDecimals = false;
  for (std::size_t i = 0; i < contracts.size(); ++i) {
    const std::string& c = contracts[i];
    ASSERT_EQ(c.size(), kContractRecordLength);
    EXPECT_EQ(c.substr(0, 9), quilmera_test::Prime(static_cast<unsigned>(i + 1)));
    cancellations.insert(c[426]);
    roles.insert(c[437]);
    appliances.insert(c.substr(14, 9));
    const std::string whole = c.substr(212, 14);
    // Counts integer digits from the first non-zero one: "00000000012345" has its first at 9, so 5
    // digits; all zeros gives 0.
    magnitudes.insert(14 - std::min(whole.find_first_not_of('0'), std::size_t{14}));
    oddDecimals |= c.substr(228, 2) != "00";
  }
  EXPECT_EQ(cancellations, (std::set<char>{'0', '1', '2'}));
  EXPECT_EQ(roles, (std::set<char>{' ', 'A', 'C', 'P'}));
  EXPECT_EQ(appliances.size(), 5u);
  // The fixed appliance gets exactly the 25 contracts asked for.
  EXPECT_EQ(std::count_if(contracts.begin(), contracts.end(),
                          [](const std::string& c) { return c.substr(14, 9) == "000000042"; }),
            25);
  EXPECT_TRUE(magnitudes.count(1) && magnitudes.count(10) && magnitudes.count(11));  // up to beyond 10^9
  EXPECT_TRUE(oddDecimals);  // decimals beyond the second, which the grid drops
}
