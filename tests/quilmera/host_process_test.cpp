// The grid module inside a host's process, as host programmers use it: outside modules
// that call back into it, and the module unloaded and loaded again.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quilmera/Records.h"
#include "tests/quilmera/QuilmeraModule.h"
#include "tests/quilmera/QuilmeraTestSupport.h"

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
