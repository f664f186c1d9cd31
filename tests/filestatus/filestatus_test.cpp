/*
 * Tests the reporting of record-file statuses. FileStatusFields lays named fixed-width fields over
 * a blank-filled common area, and setStatus stores a two-character status. FileStatusReport or a
 * Report*Status step then fills the status text, detail, key and no-more-records flag. When
 * StatusReportRule accepts the operation and status, it also calls the vardelum module. The
 * fixture points the module path and a log at the module folder; the module writes one log line
 * per call and returns the number in QUINTREL_MODULE_RESULT_vardelum, which lands in ReturnCode.
 * StatusOperation is blank again after every report.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filestatus/FileStatusReport.h"
#include "tests/support/TempFolder.h"

using filestatus::FileStatusFields;
using recfile::FileStatus;

namespace {

// SetUp sets the module path and a log in a fresh temporary folder for each test. TearDown removes
// the result, so no value leaks into the next test.
class FileStatusReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QUINTREL_MODULE_PATH", QUINTREL_MODULE_DIR, 1);
    ::setenv("QUINTREL_MODULE_LOG", folder_.file("vardelum.log").c_str(), 1);
  }
  void TearDown() override { ::unsetenv("QUINTREL_MODULE_RESULT_vardelum"); }
  std::vector<std::string> calls() const {
    std::ifstream in(folder_.file("vardelum.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  testsupport::TempFolder folder_;
};

// Fields are fixed width and not terminated, so they are read by length.
std::string text(const char* field, std::size_t n) { return std::string(field, n); }

struct Case {
  FileStatus status;
  const char* operation;
  const char* statusText;
  const char* detail;
  char flag;
  bool reported;
};

// A status with key '9' and a binary second byte shows n as three digits, so nine(18) gives
// "status-9/018" and detail "018".
const FileStatus nine(std::uint8_t n) { return FileStatus::runtime(n); }

}  // namespace

// Ordinary statuses read "status-", the key, "/" and the second character, padded with dots to 12;
// their detail stays "000". The flag turns 'Y' for 10, 46, 23 and 9/146. Examples of reported
// cases are OP with 35, 37 or 9/255, and RE with 18, 23 or 30 but not 10, 46 or 9/068. CL, blank
// and unknown operations are not reported in any case here.
TEST_F(FileStatusReport, StatusTextFlagDetailAndRule) {
  const std::vector<Case> cases = {
      {{'0', '0'}, "OP", "status-0/0..", "000", 'N', false}, {{'3', '5'}, "OP", "status-3/5..", "000", 'N', true},
      {{'3', '7'}, "OP", "status-3/7..", "000", 'N', true},  {nine(255), "OP", "status-9/255", "255", 'N', true},
      {{'3', '5'}, "CL", "status-3/5..", "000", 'N', false}, {{'4', '2'}, "CL", "status-4/2..", "000", 'N', false},
      {{'1', '0'}, "  ", "status-1/0..", "000", 'Y', false}, {{'4', '6'}, "  ", "status-4/6..", "000", 'Y', false},
      {{'2', '3'}, "  ", "status-2/3..", "000", 'Y', false}, {nine(146), "  ", "status-9/146", "146", 'Y', false},
      {nine(0), "  ", "status-9/000", "000", 'N', false},    {nine(18), "  ", "status-9/018", "018", 'N', false},
      {{'3', '0'}, "  ", "status-3/0..", "000", 'N', false}, {{'1', '0'}, "RE", "status-1/0..", "000", 'Y', false},
      {{'4', '6'}, "RE", "status-4/6..", "000", 'Y', false}, {nine(146), "RE", "status-9/146", "146", 'Y', false},
      {nine(68), "RE", "status-9/068", "068", 'N', false},   {nine(72), "RE", "status-9/072", "072", 'N', false},
      {nine(73), "RE", "status-9/073", "073", 'N', false},   {nine(74), "RE", "status-9/074", "074", 'N', false},
      {nine(18), "RE", "status-9/018", "018", 'N', true},    {{'2', '3'}, "RE", "status-2/3..", "000", 'Y', true},
      {{'3', '0'}, "RE", "status-3/0..", "000", 'N', true},  {{'2', '3'}, "ST", "status-2/3..", "000", 'Y', false},
      {{'2', '1'}, "ST", "status-2/1..", "000", 'N', true},  {{'2', '2'}, "WR", "status-2/2..", "000", 'N', true},
      {{'0', '2'}, "WR", "status-0/2..", "000", 'N', false}, {{'2', '3'}, "RW", "status-2/3..", "000", 'Y', true},
      {{'2', '3'}, "DE", "status-2/3..", "000", 'Y', true},  {{'3', '0'}, "XX", "status-3/0..", "000", 'N', false},
      {{' ', ' '}, "  ", "status- /...", "000", 'N', false},
  };
  // Counts the reported cases so far; the log must grow by exactly one line for each.
  int expectedCalls = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.status.text() + " " + c.operation);
    // A fresh blank area for every case, so no flag or text from an earlier case carries over.
    std::string common(394, ' ');
    FileStatusFields f(common);
    std::memcpy(f.ProgramTag, "BREVASTO", 8);
    // -5 marks that no call happened; a reported case overwrites it with 100 + i, the result set
    // just before.
    f.ReturnCode = -5;
    ::setenv("QUINTREL_MODULE_RESULT_vardelum", std::to_string(100 + i).c_str(), 1);
    f.setStatus(c.status);
    std::memcpy(f.StatusOperation, c.operation, 2);
    filestatus::FileStatusReport(f);
    EXPECT_EQ(text(f.StatusText, 12), c.statusText);
    EXPECT_EQ(text(f.StatusDetail, 3), c.detail);
    EXPECT_EQ(f.StatusKey[0], c.status.key1);
    EXPECT_EQ(f.NoMoreRecordsFlag[0], c.flag);
    EXPECT_EQ(f.ReturnCode, c.reported ? static_cast<int>(100 + i) : -5);
    EXPECT_EQ(text(f.StatusOperation, 2), "  ");
    EXPECT_EQ(filestatus::StatusReportRule(c.operation, c.status), c.reported);
    expectedCalls += c.reported;
    EXPECT_EQ(static_cast<int>(calls().size()), expectedCalls);
  }
  // vardelum is released after each call, so every call finds it fresh.
  for (const auto& line : calls()) EXPECT_EQ(line.rfind("vardelum call=1 ", 0), 0u) << line;
}

// The log drops trailing blanks, so the blank ProgramTag shows as [] and CommonArea ends at the
// "/data/qt/" written at offset 82. The module still sees ExtraText as "left over" before the
// report blanks it.
TEST_F(FileStatusReport, CallsVardelumWithItsEightParameters) {
  std::string common(444, ' ');
  common.replace(82, 9, "/data/qt/");
  FileStatusFields f(common);
  filestatus::BuildFileText(f, "CNTEELEN: ", "/data/qt/CNTEELEN.DAT" + std::string(244, ' '));
  std::memcpy(f.ExtraText, "left over", 9);
  f.setStatus({'3', '5'});
  ::setenv("QUINTREL_MODULE_RESULT_vardelum", "16", 1);
  filestatus::ReportOpenStatus(f);
  EXPECT_EQ(f.ReturnCode, 16);
  EXPECT_EQ(text(f.ExtraText, 150), std::string(150, ' '));  // blanked after every run
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0],
            "vardelum call=1 CommonArea(444)=[" + std::string(82, ' ') +
                "/data/qt/] StatusOperation(2)=[OP] ProgramTag(8)=[] FileText(150)=[CNTEELEN: /data/qt/CNTEELEN.DAT] "
                "ExtraText(150)=[left over] StatusText(12)=[status-3/5..] StatusKey(1)=[3] StatusDetail(3)=[000] "
                "result=16");
}

// FileText is 150 wide: a 10-character tag leaves 140 for the name. Longer names are cut and
// shorter ones padded, as in 10 + 24 + 116 blanks.
TEST_F(FileStatusReport, FileTextIsTheTagAndTheFirst140CharactersOfTheName) {
  std::string common(394, ' ');
  FileStatusFields f(common);
  const std::string name = std::string(150, 'n') + "tail";
  filestatus::BuildFileText(f, "ARGTELEN: ", name);
  EXPECT_EQ(text(f.FileText, 150), "ARGTELEN: " + std::string(140, 'n'));
  filestatus::BuildFileText(f, "ARGTELEN: ", "O:\\tremalk4\\ARGTELEN.SEQ");
  EXPECT_EQ(text(f.FileText, 150), "ARGTELEN: O:\\tremalk4\\ARGTELEN.SEQ" + std::string(116, ' '));
}

// Each step writes its own operation code before reporting. With status 30 every code but CL
// reaches vardelum, so the log lists six operations in order.
TEST_F(FileStatusReport, OperationStepsSetTheirCodes) {
  const std::vector<std::pair<void (*)(FileStatusFields&), const char*>> steps = {
      {filestatus::ReportOpenStatus, "OP"},  {filestatus::ReportCloseStatus, "CL"},
      {filestatus::ReportStartStatus, "ST"}, {filestatus::ReportReadStatus, "RE"},
      {filestatus::ReportWriteStatus, "WR"}, {filestatus::ReportRewriteStatus, "RW"},
      {filestatus::ReportDeleteStatus, "DE"}};
  std::string common(444, ' ');
  for (const auto& [step, code] : steps) {
    FileStatusFields f(common);
    f.setStatus({'3', '0'});
    step(f);
    EXPECT_EQ(text(f.StatusOperation, 2), "  ");
    EXPECT_EQ(f.ReturnCode != 0, filestatus::StatusReportRule(code, {'3', '0'})) << code;
  }
  std::vector<std::string> operations;
  for (const auto& line : calls()) operations.push_back(line.substr(line.find("StatusOperation(2)=[") + 20, 2));
  EXPECT_EQ(operations, (std::vector<std::string>{"OP", "ST", "RE", "WR", "RW", "DE"}));
}

// A new field set starts with flag 'N' and detail "000". A later 00 status does not clear a 'Y'
// flag.
TEST_F(FileStatusReport, FlagStaysSetUntilTheCallerResetsIt) {
  std::string common(394, ' ');
  FileStatusFields f(common);
  EXPECT_EQ(f.NoMoreRecordsFlag[0], 'N');
  EXPECT_EQ(text(f.StatusDetail, 3), "000");
  f.setStatus({'1', '0'});
  filestatus::FileStatusReport(f);
  f.setStatus({'0', '0'});
  filestatus::FileStatusReport(f);
  EXPECT_TRUE(f.noMoreRecords());
}
