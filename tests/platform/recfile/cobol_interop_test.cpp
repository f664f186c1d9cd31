// Indexed files written by a cobc-compiled program are read here and the other way
// round; both sides run the same script and must print the same transcript.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "recfile/IndexedFile.h"

using recfile::FileStatus;
using recfile::IndexedFile;
using recfile::KeyDefinition;
using recfile_test::TempFolder;

namespace {

constexpr std::size_t kLength = 30;

const char* const kWriteTranscript =
    "OPEN 00\n"
    "WRITE 0003 00\n"
    "WRITE 0001 00\n"
    "WRITE 0002 02\n"
    "WRITE 0004 02\n"
    "WRITE 0001 22\n"
    "CLOSE 00\n";

const char* const kReadTranscript =
    "OPEN 00\n"
    "READ 00 0001AA....CCC.......D2........\n"
    "READ 00 0002AA....AAA.......D1........\n"
    "READ 00 0003BB....CCC.......D1........\n"
    "READ 00 0004ZZ....BBB.......D1........\n"
    "READ 10\n"
    "READ 46\n"
    "START 1 00\n"
    "READ 00 0001AA....CCC.......D2........\n"
    "READ 00 0003BB....CCC.......D1........\n"
    "READ 10\n"
    "READ 46\n"
    "START 2 00\n"
    "READ 00 0003BB....CCC.......D1........\n"
    "READ 00 0002AA....AAA.......D1........\n"
    "READ 00 0004ZZ....BBB.......D1........\n"
    "READ 00 0001AA....CCC.......D2........\n"
    "READ 10\n"
    "READ 46\n"
    "START 1 23\n"
    "READ 46\n"
    "CLOSE 00\n";

IndexedFile makeFile() {
  return IndexedFile(kLength, KeyDefinition{{{0, 4}}},
                     {KeyDefinition{{{10, 3}, {4, 2}, {0, 4}}}, KeyDefinition{{{20, 2}}, true}});
}

std::string ourWrite(const std::string& name) {
  IndexedFile f = makeFile();
  std::string out = "OPEN " + f.openOutput(name).text() + "\n";
  for (const char* r : {"0003BB....CCC.......D1........", "0001AA....CCC.......D2........",
                        "0002AA....AAA.......D1........", "0004ZZ....BBB.......D1........",
                        "0001XX....XXX.......X1........"}) {
    out += "WRITE " + std::string(r, 4) + " " + f.write(r).text() + "\n";
  }
  return out + "CLOSE " + f.close().text() + "\n";
}

std::string readToEnd(IndexedFile& f) {
  std::string out;
  std::string r(kLength, ' ');
  FileStatus st;
  while ((st = f.readNext(r.data())).is("00")) out += "READ 00 " + r + "\n";
  out += "READ " + st.text() + "\n";
  return out + "READ " + f.readNext(r.data()).text() + "\n";
}

std::string ourRead(const std::string& name) {
  IndexedFile f = makeFile();
  std::string out = "OPEN " + f.openInputOutput(name).text() + "\n";
  if (!f.isOpen()) return out;
  out += readToEnd(f);
  std::string key(kLength, '\0');
  key.replace(10, 3, "CCC");
  out += "START 1 " + f.start(1, key.data()).text() + "\n";
  out += readToEnd(f);
  key.assign(kLength, '\0');
  out += "START 2 " + f.start(2, key.data()).text() + "\n";
  out += readToEnd(f);
  key.replace(10, 3, "ZZZ");
  out += "START 1 " + f.start(1, key.data()).text() + "\n";
  std::string r(kLength, ' ');
  out += "READ " + f.readNext(r.data()).text() + "\n";
  return out + "CLOSE " + f.close().text() + "\n";
}

std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

class CobolInterop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    programs_ = new TempFolder;
    const std::string flags = std::string(" -x -I ") + COBOL_SOURCE_DIR + " -o ";
    for (const char* p : {"ixwrite", "ixread"}) {
      const std::string cmd = "cobc" + flags + programs_->file(p) + " " + COBOL_SOURCE_DIR + "/" + p + ".cob 2>&1";
      compileOutput_ += run(cmd);
    }
  }
  static void TearDownTestSuite() {
    delete programs_;
    programs_ = nullptr;
  }
  void SetUp() override {
    if (run("command -v cobc").empty()) GTEST_SKIP() << "cobc is not installed";
    ASSERT_TRUE(std::filesystem::exists(programs_->file("ixread"))) << compileOutput_;
  }
  std::string cobol(const char* program, const std::string& file) {
    return run("IXFILE='" + file + "' " + programs_->file(program));
  }

  static TempFolder* programs_;
  static std::string compileOutput_;
  TempFolder dir;
};

TempFolder* CobolInterop::programs_ = nullptr;
std::string CobolInterop::compileOutput_;

}  // namespace

TEST_F(CobolInterop, EveryWriterAndReaderAgree) {
  struct Case {
    bool cobolWrites;
    bool cobolReads;
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(std::string(c.cobolWrites ? "COBOL" : "recfile") + " writes, " +
                 (c.cobolReads ? "COBOL" : "recfile") + " reads");
    const std::string file = dir.file(std::string("ix") + (c.cobolWrites ? "c" : "r") + (c.cobolReads ? "c" : "r"));
    EXPECT_EQ(c.cobolWrites ? cobol("ixwrite", file) : ourWrite(file), kWriteTranscript);
    EXPECT_EQ(c.cobolReads ? cobol("ixread", file) : ourRead(file), kReadTranscript);
  }
}

TEST_F(CobolInterop, CobolReadsAFileGrownByBothSides) {
  const std::string file = dir.file("grown");
  ASSERT_EQ(cobol("ixwrite", file), kWriteTranscript);
  IndexedFile f = makeFile();
  ASSERT_EQ(f.openInputOutput(file).text(), "00");
  EXPECT_EQ(f.write("0005CC....CCC.......D1........").text(), "02");  // the duplicate counter goes on
  ASSERT_EQ(f.close().text(), "00");
  const std::string transcript = cobol("ixread", file);
  EXPECT_NE(transcript.find("READ 00 0001AA....CCC.......D2........\n"
                            "READ 00 0003BB....CCC.......D1........\n"
                            "READ 00 0005CC....CCC.......D1........\n"
                            "READ 10\n"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("READ 00 0004ZZ....BBB.......D1........\n"
                            "READ 00 0005CC....CCC.......D1........\n"
                            "READ 00 0001AA....CCC.......D2........\n"),
            std::string::npos)
      << transcript;
}

TEST_F(CobolInterop, BothGive35ForAMissingFile) {
  const std::string file = dir.file("missing");
  EXPECT_EQ(cobol("ixread", file), "OPEN 35\n");
  EXPECT_EQ(ourRead(file), "OPEN 35\n");
}
