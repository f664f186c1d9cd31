// A command word that is not in the table: the message to TESSEVAN, its call and the
// end of the process with its result; and the command entry called from a COBOL program.
#include <dlfcn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "quilmera/Records.h"
#include "tests/support/Shell.h"
#include "tests/support/TempFolder.h"

using quilmod::GridRecord;
using quilmod::HostBlock;

namespace {

using Command = std::int32_t (*)(const HostBlock*, GridRecord*);

using testsupport::TempFolder;

// The bracketed value of parameter `name` in the reference module's log line.
std::string loggedParameter(const std::string& log, const std::string& name) {
  const std::size_t start = log.find(" " + name + "(");
  if (start == std::string::npos) return "<missing>";
  const std::size_t open = log.find("=[", start) + 2;
  return log.substr(open, log.find(']', open) - open);
}

// The message record as it must reach TESSEVAN, built from its layout.
std::string expectedMessage(const std::string& text) {
  std::string m(964, ' ');
  m.replace(0, 4, "ERRO");
  m.replace(16, 3, "000");
  m.replace(23, 9, std::string(9, '0'));
  m.replace(462, 39, std::string(39, '0'));
  m.replace(581, text.size(), text);
  m[781] = '0';
  m.replace(822, 9, std::string(9, '0'));
  m.replace(915, 49, std::string(49, '0'));
  return m;
}

class UnknownCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = ::dlopen(QUILMERA_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    command = reinterpret_cast<Command>(::dlsym(handle, "quilmera"));
    ::setenv("QUINTREL_MODULE_PATH", QUINTREL_MODULE_DIR, 1);
    ::setenv("QUINTREL_MODULE_LOG", log.c_str(), 1);
    ::setenv("QUINTREL_MODULE_RESULT_TESSEVAN", "7", 1);
    std::memset(&record, ' ', sizeof record);
  }
  void TearDown() override {
    if (handle != nullptr) ::dlclose(handle);
  }
  void setWord(const std::string& word20) { std::memcpy(record.CommandWord, word20.data(), 20); }

  TempFolder dir;
  std::string log = dir.file("modules.log");
  void* handle = nullptr;
  Command command = nullptr;
  GridRecord record;
};

}  // namespace

TEST_F(UnknownCommand, TessevanGetsTheMessageAndItsResultEndsTheProcess) {
  struct Case {
    std::string word20;
    std::string text;
  };
  const std::string head = "Error in table evaluate quilmeraLOOP-FARE: ";
  const Case cases[] = {
      {"NOT A WORD          ", head + "NOT A WORD"},            // single spaces kept
      {"SETWX               ", head + "SETWX"},                 // a table word with more after it
      {"SETW               X", head + "SETW"},                  // up to the first pair of spaces
      {"setw                ", head + "setw"},                  // lower case
      {" SETW               ", head + " SETW"},                 // a leading space
      {"  SETW              ", head},                           // two leading spaces: nothing copied
      {"ABCDEFGHIJKLMNOPQRST", head + "ABCDEFGHIJKLMNOPQRST"},  // no pair of spaces: all 20
      {"TABE EVID PRIM X   Y", head + "TABE EVID PRIM X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.word20 + "]");
    std::filesystem::remove(log);
    setWord(c.word20);
    // Common-area fields 8-9 and 10 come from the record's 3198-3200.
    std::memcpy(reinterpret_cast<char*>(&record) + 3198, "XYZ", 3);
    const GridRecord before = record;
    EXPECT_EXIT(command(nullptr, &record), ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);  // nothing in the record changed
    const std::string line = testsupport::readAll(log);
    EXPECT_EQ(line.rfind("TESSEVAN call=1 ", 0), 0u) << line;
    EXPECT_EQ(loggedParameter(line, "MessageRecord"), expectedMessage(c.text));
    EXPECT_EQ(loggedParameter(line, "Trailer"), expectedMessage(c.text).substr(781));
    EXPECT_EQ(loggedParameter(line, "CommonArea"), "        XYZ");
    EXPECT_NE(line.find("result=7"), std::string::npos);
  }
}

// The forced end never looks like success: a result of 0 (or one the system would cut
// to 0) ends the process with 255.
TEST_F(UnknownCommand, TheForcedEndIsNeverAnExitStatusOfZero) {
  for (const auto& [result, status] : {std::pair{"0", 255}, std::pair{"256", 255}, std::pair{"7", 7}}) {
    SCOPED_TRACE(result);
    ::setenv("QUINTREL_MODULE_RESULT_TESSEVAN", result, 1);
    setWord("NOT A WORD          ");
    EXPECT_EXIT(command(nullptr, &record), ::testing::ExitedWithCode(status), "");
  }
}

TEST_F(UnknownCommand, TableWordsPaddedWithSpacesReturn) {
  for (const char* word : {"SETW", "TABE EVID PRIM", "INSERT AFTER", "COLO CASE"}) {
    SCOPED_TRACE(word);
    std::string w(word);
    w.resize(20, ' ');
    setWord(w);
    EXPECT_EQ(command(nullptr, &record), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(log));  // no outside module was called
}

// The command entry called by name from a cobc-compiled program.
class CobolCaller : public ::testing::Test {
 protected:
  static std::string run(const std::string& cmd, int& status) { return testsupport::Shell(cmd, &status); }
  void SetUp() override {
    int status = 0;
    if (run("command -v cobc", status).empty()) GTEST_SKIP() << "cobc is not installed";
    const std::string compile = "cobc -x -o " + dir.file("callgrid") + " " + COBOL_SOURCE_DIR + "/callgrid.cob 2>&1";
    const std::string out = run(compile, status);
    ASSERT_EQ(status, 0) << out;
  }
  // Runs the program with `word`, the outside modules of `moduleFolder` and the data
  // folder `dataFolder`; answers its output and exit status.
  std::string call(const std::string& word, int& exitStatus, const std::string& moduleFolder = QUINTREL_MODULE_DIR,
                   const std::string& dataFolder = "") {
    int status = 0;
#ifdef COBOL_PRELOAD
    const std::string preload = std::string("LD_PRELOAD=") + COBOL_PRELOAD + " ";
#else
    const std::string preload;
#endif
    const std::string cmd = preload + "GRID_COMMAND='" + word + "' GRID_DATA_FOLDER='" + dataFolder +
                            "' COB_LIBRARY_PATH=" + QUILMERA_DIR + " QUINTREL_MODULE_PATH=" + moduleFolder +
                            " QUINTREL_MODULE_LOG=" + dir.file("log") + " QUINTREL_MODULE_RESULT_TESSEVAN=9 " +
                            dir.file("callgrid") + " 2>&1";
    const std::string out = run(cmd, status);
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
  }
  TempFolder dir;
};

TEST_F(CobolCaller, KnownWordReturnsTheReturnCode) {
  int status = -1;
  const std::string out = call("REFRESH", status);
  EXPECT_NE(out.find("RETURN-CODE 0"), std::string::npos) << out;
  EXPECT_EQ(status, 0);
}

TEST_F(CobolCaller, UnknownWordEndsTheProgramWithTessevansResult) {
  int status = -1;
  const std::string out = call("REFRESH NOW", status);
  EXPECT_EQ(out.find("RETURN-CODE"), std::string::npos) << out;
  EXPECT_EQ(status, 9) << out;
  EXPECT_NE(testsupport::readAll(dir.file("log")).find("LOOP-FARE: REFRESH NOW"), std::string::npos);
}

// A COBOL vardelum called by the grid module inside a COBOL host's CALL: it gets its eight
// parameters, not the host's two, and its result is the host's RETURN-CODE.
TEST_F(CobolCaller, ACobolVardelumGetsItsEightParametersInsideTheHostsCall) {
  int status = -1;
  const std::string out =
      call("TABE FILL", status, std::string(QUINTREL_MODULE_DIR) + "/cobol", dir.folder() + "nothing/");
  EXPECT_NE(out.find("RETURN-CODE 7"), std::string::npos) << out;
  EXPECT_EQ(status, 7) << out;  // STOP RUN ends with RETURN-CODE
  EXPECT_EQ(testsupport::readAll(dir.file("log")),
            "vardelum-cobol call=0001 StatusOperation=[OP] ProgramTag=[        ] StatusText=[status-3/5..] "
            "StatusKey=[3] StatusDetail=[000]\n");
}
