/*
 * Tests the loading, calling and release of modules found along a search path of folders, the exit
 * routines that modules and programs register, the exit status a return code becomes, and the
 * eight-digit time of day. The ModuleCall fixture points the module log, the exit module's log and
 * the search path into a fresh temporary folder before each test, and releases both modules after
 * it, so every test finds them unloaded. VardelumParameters lays out the eight fixed-width fields
 * of one call, and the module log shows what the module received. Tests that end the process run
 * inside EXPECT_EXIT children and leave their traces in files that the parent reads back.
 */
#include "platform/modules/Modules.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/modules/Clock.h"
#include "tests/support/TempFolder.h"

using testsupport::TempFolder;

namespace {

// The folder of the reference modules built with the project.
std::string moduleFolder() { return QUINTREL_MODULE_DIR; }

class ModuleCall : public ::testing::Test {
 protected:
  // The path starts with a folder that does not exist, so a lookup has to go past it to the module
  // folder.
  void SetUp() override {
    ::setenv("QUINTREL_MODULE_LOG", dir.file("modules.log").c_str(), 1);
    ::setenv("EXITMOD_LOG", dir.file("exitmod.log").c_str(), 1);
    ::setenv("QUINTREL_MODULE_PATH", (std::string("/nonexistent:") + moduleFolder()).c_str(), 1);
  }
  // Releasing both modules here restarts their call counters, so a later test sees "first call"
  // and call=1 rather than counts carried over from this one.
  void TearDown() override {
    recfile::releaseModule("vardelum");
    recfile::releaseModule("exitmod");
    ::unsetenv("QUINTREL_MODULE_PATH");
  }
  std::string log() const { return testsupport::readAll(dir.file("modules.log")); }
  std::string exitLog() const { return testsupport::readAll(dir.file("exitmod.log")); }
  TempFolder dir;
};

// The field sizes are the lengths the log reports: 394, 2, 8, 150, 150, 12, 1 and 3 bytes.
struct VardelumParameters {
  char common[394];
  char operation[2] = {'O', 'P'};
  char tag[8] = {'B', 'R', 'E', 'V', 'A', 'S', 'T', 'O'};
  char fileText[150];
  char extra[150];
  char statusText[12] = {'s', 't', 'a', 't', 'u', 's', '-', '3', '/', '5', '.', '.'};
  char key[1] = {'3'};
  char detail[3] = {'0', '0', '0'};
  // The three large fields are blank-filled; the log shows trailing blanks cut, so CommonArea(394)
  // logs as [] and FileText as [ARGTELEN: x].
  VardelumParameters() {
    std::memset(common, ' ', sizeof common);
    std::memset(fileText, ' ', sizeof fileText);
    std::memset(extra, ' ', sizeof extra);
    std::memcpy(fileText, "ARGTELEN: x", 11);
  }
  // The eight fields go as pointers in declaration order; the log names them by that position.
  int call() {
    return recfile::callModule("vardelum", {common, operation, tag, fileText, extra, statusText, key, detail});
  }
};

}  // namespace

TEST_F(ModuleCall, MissingModuleNamesItAndTheFoldersSearched) {
  ::setenv("QUINTREL_MODULE_PATH", "/nowhere/a:/nowhere/b", 1);
  testing::internal::CaptureStderr();
  // An empty parameter list is enough, since the module is never found and so never called.
  const int result = recfile::callModule("vardelum", {});
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, recfile::kModuleMissing);
  EXPECT_NE(message.find("vardelum"), std::string::npos) << message;
  EXPECT_NE(message.find("/nowhere/a:/nowhere/b"), std::string::npos) << message;
}

TEST_F(ModuleCall, NamesWithPathsAreRefused) {
  testing::internal::CaptureStderr();
  // A name holding a folder part is refused with the same result as a missing module, and a
  // message that differs from the one about the search.
  EXPECT_EQ(recfile::callModule("../modules/vardelum", {}), recfile::kModuleMissing);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not a valid module name"), std::string::npos);
}

TEST_F(ModuleCall, CallPassesEveryParameterAndReleaseResetsTheModule) {
  VardelumParameters p;
  ::setenv("QUINTREL_MODULE_RESULT_vardelum", "42", 1);
  EXPECT_EQ(p.call(), 42);
  EXPECT_EQ(p.call(), 42);
  // The name carries trailing blanks, as a fixed-width name field does; the third call still logs
  // call=1, so they were dropped.
  recfile::releaseModule("vardelum  ");  // trailing blanks of a name field are dropped
  EXPECT_EQ(p.call(), 42);
  ::unsetenv("QUINTREL_MODULE_RESULT_vardelum");
  const std::string text = log();
  EXPECT_NE(text.find("vardelum call=1 CommonArea(394)=[] StatusOperation(2)=[OP] ProgramTag(8)=[BREVASTO] "
                      "FileText(150)=[ARGTELEN: x] ExtraText(150)=[] StatusText(12)=[status-3/5..] StatusKey(1)=[3] "
                      "StatusDetail(3)=[000] result=42\nvardelum call=2"),
            std::string::npos)
      << text;
  // rfind finds the third call's "call=1" line, which lies after the second call's line only if
  // the release made the module start its count again.
  EXPECT_GT(text.rfind("vardelum call=1 "), text.find("vardelum call=2 "));  // called afresh after the release
}

TEST_F(ModuleCall, DefaultFolderIsTheProgramsOwn) {
  ::unsetenv("QUINTREL_MODULE_PATH");  // exitmod.so is built beside this test
  // exitmod doubles the integer it is given: 21 gives 42.
  int value = 21;
  EXPECT_EQ(recfile::callModule("exitmod", {&value}), 42);
}

TEST_F(ModuleCall, ExitRoutineOfAModuleRunsAtItsRelease) {
  ::setenv("QUINTREL_MODULE_PATH", EXITMOD_DIR, 1);
  int value = 1;
  EXPECT_EQ(recfile::callModule("exitmod", {&value}), 2);
  EXPECT_EQ(recfile::callModule("exitmod", {&value}), 2);
  // Both calls reach the same loaded copy: only the first one notes "first call".
  EXPECT_EQ(exitLog(), "first call\nlater call\n");
  recfile::releaseModule("exitmod");
  // The release alone runs the module's exit routine, before any further call.
  EXPECT_EQ(exitLog(), "first call\nlater call\nexit routine\n");
  EXPECT_EQ(recfile::callModule("exitmod", {&value}), 2);
  // The module is loaded afresh, so its counter starts again and the call notes "first call".
  EXPECT_EQ(exitLog(), "first call\nlater call\nexit routine\nfirst call\n");
}

TEST_F(ModuleCall, ExitRoutineOfAModuleRunsAtProcessEnd) {
  ::setenv("QUINTREL_MODULE_PATH", EXITMOD_DIR, 1);
  EXPECT_EXIT(
      {
        int value = 1;
        recfile::callModule("exitmod", {&value});
        recfile::endProgram(3);
      },
      testing::ExitedWithCode(3), "");
  // The child ran the routine when endProgram(3) ended it; the parent reads the log that the child
  // wrote.
  EXPECT_EQ(exitLog(), "first call\nexit routine\n");
}

TEST(ExitRoutines, RunOnceLastRegisteredFirstAtProgramEnd) {
  TempFolder dir;
  const std::string path = dir.file("order");
  // The child's routines run at endProgram in reverse order of registration, and ranEarly, already
  // run, is not run a second time.
  EXPECT_EXIT(
      {
        auto note = [path](const char* what) {
          std::FILE* f = std::fopen(path.c_str(), "a");
          std::fputs(what, f);
          std::fclose(f);
        };
        static recfile::ExitRoutine first{[note] { note("first "); }};
        static recfile::ExitRoutine second{[note] { note("second "); }};
        recfile::ExitRoutine ranEarly{[note] { note("early "); }};
        ranEarly.run();
        recfile::endProgram(7);
      },
      testing::ExitedWithCode(7), "");
  EXPECT_EQ(testsupport::readAll(path), "early second first ");
}

TEST(ExitRoutines, RunWhenTheirOwnerGoesAway) {
  int runs = 0;
  {
    recfile::ExitRoutine routine{[&runs] { ++runs; }};
  }
  EXPECT_EQ(runs, 1);
}

// Uses the modules built from COBOL in the cobol subfolder, and skips the tests when that build
// did not take place.
class CobolModule : public ModuleCall {
 protected:
  void SetUp() override {
    ModuleCall::SetUp();
    ::setenv("QUINTREL_MODULE_PATH", (moduleFolder() + "/cobol").c_str(), 1);
    if (!std::filesystem::exists(moduleFolder() + "/cobol/vardelum.so"))
      GTEST_SKIP() << "cobc was not found when the project was built";
  }
};

TEST_F(CobolModule, CalledCancelledAndCalledAgain) {
  VardelumParameters p;
  // Each call gives 7; the module's own counter goes 0001, 0002 and back to 0001 after the
  // release.
  EXPECT_EQ(p.call(), 7);
  EXPECT_EQ(p.call(), 7);
  recfile::releaseModule("vardelum");
  EXPECT_EQ(p.call(), 7);
  EXPECT_EQ(log(),
            "vardelum-cobol call=0001 StatusOperation=[OP] ProgramTag=[BREVASTO] StatusText=[status-3/5..] "
            "StatusKey=[3] StatusDetail=[000]\n"
            "vardelum-cobol call=0002 StatusOperation=[OP] ProgramTag=[BREVASTO] StatusText=[status-3/5..] "
            "StatusKey=[3] StatusDetail=[000]\n"
            "vardelum-cobol call=0001 StatusOperation=[OP] ProgramTag=[BREVASTO] StatusText=[status-3/5..] "
            "StatusKey=[3] StatusDetail=[000]\n");
}

TEST_F(CobolModule, ProgramEndAfterACobolCallExitsCleanly) {
  EXPECT_EXIT(
      {
        VardelumParameters p;
        p.call();
        recfile::endProgram(p.call() == 7 ? 9 : 1);
      },
      testing::ExitedWithCode(9), "");
}

// The system keeps a return code modulo 256: one that would become 0 ends with 255, so a
// failure never looks like success.
TEST(ExitStatus, ReturnCodesThatTheSystemWouldCutToZeroGive255) {
  // Each pair is a return code and the status expected: 256 becomes 0 modulo 256 and so 255; 257
  // becomes 1; -256 and 65536 become 0 and so 255.
  const std::pair<int, int> cases[] = {{0, 0},   {1, 1},     {37, 37},  {255, 255},  {256, 255},
                                       {257, 1}, {512, 255}, {-1, 255}, {-256, 255}, {65536, 255}};
  for (const auto& [returnCode, status] : cases) EXPECT_EQ(recfile::exitStatus(returnCode), status) << returnCode;
  EXPECT_EXIT(recfile::endProgram(256), testing::ExitedWithCode(255), "");
}

TEST(TimeOfDay, TimeOfDayIsEightDigitsHHMMSShh) {
  const auto t = recfile::timeOfDay();
  for (char c : t) ASSERT_TRUE(c >= '0' && c <= '9') << std::string(t.data(), 8);
  const int hh = (t[0] - '0') * 10 + (t[1] - '0');
  const int mm = (t[2] - '0') * 10 + (t[3] - '0');
  const int ss = (t[4] - '0') * 10 + (t[5] - '0');
  EXPECT_LT(hh, 24);
  EXPECT_LT(mm, 60);
  // A bound of 61 also lets a leap second through.
  EXPECT_LT(ss, 61);
}
