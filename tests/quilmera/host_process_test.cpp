// The grid module inside a host's process, as host programmers use it: outside modules
// that call back into it, and the module unloaded and loaded again.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <db.h>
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

// A Berkeley DB file of the host's own, of one access method, with records of its own.
class HostDatabase {
 public:
  HostDatabase(std::string path, DBTYPE type) : path_(std::move(path)), type_(type) {
    for (int i = 0; i < 300; ++i) records_["key " + std::to_string(i)] = std::string(100 + i % 50, 'a' + i % 26);
  }
  // Creates the file with every record; "" or what failed.
  std::string create() const {
    return withDatabase(DB_CREATE, [&](DB* db) -> std::string {
      for (const auto& [key, data] : records_) {
        DBT k = dbt(key);
        DBT d = dbt(data);
        if (const int rc = db->put(db, nullptr, &k, &d, 0); rc != 0) return std::string("put: ") + db_strerror(rc);
      }
      return "";
    });
  }
  // Opens the file for reading and writing (libdb then reads every page with pread) and
  // reads every record back: "" when all are there as written, else what went wrong.
  std::string readBack() const {
    return withDatabase(0, [&](DB* db) -> std::string {
      DBC* cursor = nullptr;
      if (const int rc = db->cursor(db, nullptr, &cursor, 0); rc != 0) return std::string("cursor: ") + db_strerror(rc);
      std::map<std::string, std::string> read;
      DBT k{};
      DBT d{};
      int rc;
      while ((rc = cursor->get(cursor, &k, &d, DB_NEXT)) == 0) {
        read[std::string(static_cast<char*>(k.data), k.size)] = std::string(static_cast<char*>(d.data), d.size);
      }
      cursor->close(cursor);
      if (rc != DB_NOTFOUND) return std::string("read: ") + db_strerror(rc);
      return read == records_ ? "" : "records differ";
    });
  }

 private:
  static DBT dbt(const std::string& s) {
    DBT t{};
    t.data = const_cast<char*>(s.data());
    t.size = static_cast<u_int32_t>(s.size());
    return t;
  }
  template <typename F>
  std::string withDatabase(u_int32_t flags, F body) const {
    DB* db = nullptr;
    if (const int rc = db_create(&db, nullptr, 0); rc != 0) return std::string("create: ") + db_strerror(rc);
    std::string outcome;
    if (const int rc = db->open(db, nullptr, path_.c_str(), nullptr, type_, flags, 0644); rc != 0) {
      outcome = std::string("open: ") + db_strerror(rc);
    } else {
      outcome = body(db);
    }
    if (const int rc = db->close(db, 0); rc != 0 && outcome.empty()) outcome = std::string("close: ") + db_strerror(rc);
    return outcome;
  }

  std::string path_;
  DBTYPE type_;
  std::map<std::string, std::string> records_;
};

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
  static bool mapped(const std::string& path) { return quilmeratest::Mappings(path) > 0; }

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
// of it stays mapped, and a fresh load starts from its initial state (ReturnCode 0). The
// object run-time, which this host does not link and the module brought in, stays: the
// loader never unloads a library that defines objects the process keeps one copy of by
// name (its Qt meta types).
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
  EXPECT_TRUE(mapped(OBJRT_SO));
  Module again;
  ASSERT_NE(again.command, nullptr);
  quilmod::SetField(record.CommandWord, "SETW");
  EXPECT_EQ(again.command(nullptr, &record), 0);
}

// The host's own page reads: libdb's read function that the host sets.
int hostReads = 0;
ssize_t countedPread(int fd, void* buffer, std::size_t length, off_t at) {
  ++hostReads;
  return ::pread(fd, buffer, length, at);
}

// Berkeley DB is the host's too: its own files read as libdb reads them (through the read
// function the host set) before the module is loaded, after a fill has read the contract
// file, and after the module is unloaded.
TEST_F(HostProcess, TheHostsOwnBerkeleyDbFilesReadAsWithoutTheModule) {
  ASSERT_EQ(db_env_set_func_pread(countedPread), 0);
  writeContracts();
  module.unload();
  const HostDatabase databases[] = {{dir.file("host.hash"), DB_HASH}, {dir.file("host.btree"), DB_BTREE}};
  const auto readEach = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const HostDatabase& db : databases) {
      const int readsBefore = hostReads;
      EXPECT_EQ(db.readBack(), "");
      EXPECT_GT(hostReads, readsBefore);
    }
  };
  for (const HostDatabase& db : databases) ASSERT_EQ(db.create(), "");
  readEach("before the module is loaded");
  Module loaded;
  ASSERT_NE(loaded.command, nullptr);
  auto record = GridRecordFor(dir.folder(), "000000100");
  quilmod::SetField(record.CommandWord, "TABE FILL");
  EXPECT_EQ(loaded.command(nullptr, &record), 0);
  readEach("after a fill");
  loaded.unload();
  readEach("after the module is unloaded");
  db_env_set_func_pread(nullptr);
}
