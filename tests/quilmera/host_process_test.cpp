// The grid module inside a host's process, as host programmers use it: outside modules
// that call back into it, and the module unloaded and loaded again.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quilmera/Records.h"
#include "tests/quilmera/QuilmeraModule.h"
#include "tests/quilmera/QuilmeraTestSupport.h"

using quilmera_test::Contract;
using quilmera_test::GridRecordFor;
using quilmera_test::ReadLines;
using quilmeratest::Module;
using testsupport::TempFolder;

namespace {

class HostProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(module.handle, nullptr) << ::dlerror();
    ::setenv("QUINTREL_MODULE_PATH", QUINTREL_MODULE_DIR, 1);
    ::setenv("QUINTREL_MODULE_LOG", log.c_str(), 1);
  }
  std::int32_t command(quilmod::GridRecord& record, const std::string& word) {
    quilmod::SetField(record.CommandWord, word);
    return module.command(nullptr, &record);
  }
  // CNTEELEN.DAT in the test's folder: three contracts of appliance 000000100, one of 000000200.
  void writeContracts() {
    ASSERT_EQ(contract_samples::WriteContractFile(dir.folder() + "CNTEELEN.DAT",
                                                  {Contract(1, "000000100"), Contract(2, "000000200"),
                                                   Contract(3, "000000100"), Contract(4, "000000100")})
                  .text(),
              "00");
  }
  // Whether the file at `path` is mapped into the process.
  static bool mapped(const std::string& path) {
    return testsupport::readAll("/proc/self/maps").find(std::filesystem::canonical(path).string()) != std::string::npos;
  }

  TempFolder dir;
  std::string log = dir.file("modules.log");
  Module module;
};

}  // namespace

// A vardelum that sends "TABE FILL" again before it returns: the report of that inner fill
// calls and releases vardelum inside the outer call. The module stays loaded until the
// outer call has returned into it, and is released then: the next report finds it fresh.
TEST_F(HostProcess, AModuleIsReleasedOnlyWhenItsLastActiveCallReturns) {
  ::setenv("QUINTREL_MODULE_PATH", REENTRANT_MODULE_DIR, 1);
  auto record = GridRecordFor(dir.folder() + "nothing/", "000000100");
  for (int fill = 1; fill <= 2; ++fill) {
    SCOPED_TRACE(fill);
    EXPECT_EQ(command(record, "TABE FILL"), 11);  // the outer call's result comes last
  }
  const std::vector<std::string> calls = ReadLines(log);
  ASSERT_EQ(calls.size(), 4u);
  for (int fill = 0; fill < 2; ++fill) {
    // Both calls are one loading of the module: calls 1 and 2 of it.
    EXPECT_EQ(calls[2 * fill].rfind("vardelum call=1 StatusOperation(2)=[OP]", 0), 0u) << calls[2 * fill];
    EXPECT_NE(calls[2 * fill].find("result=11"), std::string::npos);
    EXPECT_EQ(calls[2 * fill + 1].rfind("vardelum call=2 StatusOperation(2)=[OP]", 0), 0u) << calls[2 * fill + 1];
    EXPECT_NE(calls[2 * fill + 1].find("result=22"), std::string::npos);
  }
}

// The host's release unloads the module: after a fill that read the contract file, nothing
// of it stays mapped, and a fresh load starts from its initial state (ReturnCode 0).
TEST_F(HostProcess, AnUnloadedModuleLeavesNothingMappedAndLoadsAgainFresh) {
  writeContracts();
  ::setenv("QUINTREL_MODULE_RESULT_vardelum", "1", 1);
  auto missing = GridRecordFor(dir.folder() + "nothing/", "000000100");
  EXPECT_EQ(command(missing, "TABE FILL"), 1);
  auto record = GridRecordFor(dir.folder(), "000000100");
  EXPECT_EQ(command(record, "TABE FILL"), 1);
  ASSERT_TRUE(mapped(QUILMERA_SO));
  module.unload();
  EXPECT_FALSE(mapped(QUILMERA_SO));
  Module again;
  ASSERT_NE(again.command, nullptr);
  quilmod::SetField(record.CommandWord, "SETW");
  EXPECT_EQ(again.command(nullptr, &record), 0);
}
