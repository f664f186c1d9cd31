// The grid module inside a host's process, as host programmers use it: outside modules
// that call back into it, the module unloaded and loaded again, host threads and settings
// of Berkeley DB beside it, and a COBOL outside module in a host that is no COBOL program.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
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
using testsupport::Shell;
using testsupport::TempFolder;

namespace {

// A Berkeley DB file of the host's own, of one access method, with records of its own,
// read with libdb's smallest cache: each reading reads its pages from the file.
class HostDatabase {
 public:
  HostDatabase(std::string path, DBTYPE type) : path_(std::move(path)), type_(type) {
    for (int i = 0; i < 300; ++i) records_["key " + std::to_string(i)] = std::string(100 + i % 50, 'a' + i % 26);
  }
  const std::string& path() const { return path_; }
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
  // Writes its first record again, as it is: "" or what failed.
  std::string rewrite() const {
    return withDatabase(0, [&](DB* db) -> std::string {
      DBT k = dbt(records_.begin()->first);
      DBT d = dbt(records_.begin()->second);
      if (const int rc = db->put(db, nullptr, &k, &d, 0); rc != 0) return std::string("put: ") + db_strerror(rc);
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
    if (const int rc = db->set_cachesize(db, 0, 0, 1); rc != 0) {
      outcome = std::string("cache: ") + db_strerror(rc);
    } else if (const int rc = db->open(db, nullptr, path_.c_str(), nullptr, type_, flags, 0644); rc != 0) {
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

// The I/O functions a host sets in its libdb: plain wrappers that count their calls and
// note the files they were called on.
std::atomic<int> hostReads = 0;
std::atomic<int> hostWrites = 0;
std::mutex hostFilesMutex;
std::set<std::string> hostFiles;

void noteHostFile(int fd) {
  char path[4096];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
  std::lock_guard lock(hostFilesMutex);
  hostFiles.insert(n > 0 ? std::string(path, static_cast<std::size_t>(n)) : "?");
}
ssize_t hostRead(int fd, void* buffer, std::size_t length) {
  ++hostReads;
  noteHostFile(fd);
  return ::read(fd, buffer, length);
}
ssize_t hostPread(int fd, void* buffer, std::size_t length, off_t at) {
  ++hostReads;
  noteHostFile(fd);
  return ::pread(fd, buffer, length, at);
}
ssize_t hostWrite(int fd, const void* buffer, std::size_t length) {
  ++hostWrites;
  noteHostFile(fd);
  return ::write(fd, buffer, length);
}

// The host's libdb functions, set before a test and put back to libdb's own after it.
class HostFunctions : public HostProcess {
 protected:
  // The host's files, made before its functions are set (with a plain read function,
  // libdb takes a page it must read past the end of a file for a failed read).
  void SetUp() override {
    HostProcess::SetUp();
    for (const HostDatabase& db : databases) ASSERT_EQ(db.create(), "");
    ASSERT_EQ(db_env_set_func_read(hostRead), 0);
    ASSERT_EQ(db_env_set_func_write(hostWrite), 0);
    ASSERT_EQ(db_env_set_func_pread(hostPread), 0);
    std::lock_guard lock(hostFilesMutex);
    hostFiles.clear();
  }
  void TearDown() override {
    db_env_set_func_read(nullptr);
    db_env_set_func_write(nullptr);
    db_env_set_func_pread(nullptr);
  }
  // 20 contracts of appliance 000000100, and their alternate key file with one leaf's
  // item count lowered by one entry: libdb alone would list 19 of them.
  void writeDamagedContracts() {
    std::vector<std::string> contracts;
    for (unsigned i = 1; i <= 20; ++i) contracts.push_back(Contract(i, "000000100"));
    ASSERT_EQ(contract_samples::WriteContractFile(dir.folder() + "CNTEELEN.DAT", contracts).text(), "00");
    const std::string keyFile = dir.folder() + "CNTEELEN.DAT.1";
    std::string bytes = testsupport::readAll(keyFile);
    std::uint32_t pageSize = 0;
    std::memcpy(&pageSize, bytes.data() + 20, 4);
    std::size_t leaf = 0;
    for (std::size_t at = pageSize; at + pageSize <= bytes.size() && leaf == 0; at += pageSize)
      if (bytes[at + 25] == 5) leaf = at;
    ASSERT_GT(leaf, 0u) << "no leaf page";
    std::uint16_t items = 0;
    std::memcpy(&items, bytes.data() + leaf + 20, 2);
    ASSERT_GE(items, 2);
    items = static_cast<std::uint16_t>(items - 2);
    std::memcpy(bytes.data() + leaf + 20, &items, 2);
    testsupport::writeAll(keyFile, bytes);
  }
  const HostDatabase databases[2] = {{dir.file("host.hash"), DB_HASH}, {dir.file("host.btree"), DB_BTREE}};
  // Whether the host's functions were called on a file of the contract folder.
  bool hostFunctionsSawContracts() {
    std::lock_guard lock(hostFilesMutex);
    for (const std::string& f : hostFiles)
      if (f.find("CNTEELEN") != std::string::npos) return true;
    return false;
  }
};

// Berkeley DB is the host's too: its own files read as libdb reads them, through the
// functions the host set, before the module is loaded, while fills run, after them and
// after the unload; the functions stay set, and never see a file of the module. The
// module's page checks see its own pages whatever the host set: a contract file whose key
// file lost an entry is reported (30 to vardelum), never listed short.
TEST_F(HostFunctions, StayTheHostsAndSeeOnlyItsFilesWhileTheChecksStillSeeEveryPage) {
  writeDamagedContracts();
  module.unload();
  const auto readEach = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const HostDatabase& db : databases) {
      const int readsBefore = hostReads;
      const int writesBefore = hostWrites;
      EXPECT_EQ(db.rewrite(), "");
      EXPECT_EQ(db.readBack(), "");
      EXPECT_GT(hostReads, readsBefore);
      EXPECT_GT(hostWrites, writesBefore);
    }
  };
  readEach("before the module is loaded");
  {
    Module loaded;
    ASSERT_NE(loaded.command, nullptr);
    std::atomic<bool> filling = true;
    std::atomic<int> readings = 0;
    std::string failed;
    std::thread reader([&] {
      while (filling) {
        for (const HostDatabase& db : databases) {
          if (std::string outcome = db.readBack(); !outcome.empty() && failed.empty()) failed = outcome;
        }
        ++readings;
      }
    });
    ::setenv("QUINTREL_MODULE_RESULT_vardelum", "7", 1);
    for (int fill = 0; fill < 20; ++fill) {
      auto record = GridRecordFor(dir.folder(), "000000100");
      quilmod::SetField(record.CommandWord, "TABE FILL");
      EXPECT_EQ(loaded.command(nullptr, &record), 7) << "fill " << fill;
    }
    while (readings < 3) std::this_thread::yield();
    filling = false;
    reader.join();
    EXPECT_EQ(failed, "") << "while the fills ran";
    readEach("after the fills");
  }
  const std::vector<std::string> calls = ReadLines(log);
  ASSERT_EQ(calls.size(), 20u);
  EXPECT_NE(calls[0].find("StatusText(12)=[status-3/0..]"), std::string::npos) << calls[0];
  readEach("after the module is unloaded");
  EXPECT_FALSE(hostFunctionsSawContracts());
}

// The module never touches the host's libdb setting: a host thread that sets its read
// function over and over while fills run finds each set in force on its next reading.
std::atomic<int> readsThroughA = 0;
std::atomic<int> readsThroughB = 0;
ssize_t hostPreadA(int fd, void* buffer, std::size_t length, off_t at) {
  ++readsThroughA;
  return ::pread(fd, buffer, length, at);
}
ssize_t hostPreadB(int fd, void* buffer, std::size_t length, off_t at) {
  ++readsThroughB;
  return ::pread(fd, buffer, length, at);
}

TEST_F(HostProcess, AHostThreadSettingItsReadFunctionWhileFillsRunNeverLosesASet) {
  writeContracts();
  const HostDatabase database(dir.file("host.btree"), DB_BTREE);
  ASSERT_EQ(database.create(), "");
  std::atomic<bool> done = false;
  int lost = 0;
  int sets = 0;
  std::thread host([&] {
    for (; sets < 3000; ++sets) {
      const bool a = sets % 2 == 0;
      db_env_set_func_pread(a ? hostPreadA : hostPreadB);
      const int readsA = readsThroughA;
      const int readsB = readsThroughB;
      if (database.readBack() != "" || (readsThroughA > readsA) != a || (readsThroughB > readsB) == a) ++lost;
    }
    db_env_set_func_pread(nullptr);
    done = true;
  });
  int fills = 0;
  while (!done) {
    auto record = GridRecordFor(dir.folder(), "000000100");
    quilmod::SetField(record.CommandWord, "TABE FILL");
    ASSERT_EQ(module.command(nullptr, &record), 0);
    ++fills;
  }
  host.join();
  EXPECT_EQ(lost, 0) << "of " << sets << " sets, during " << fills << " fills";
}

// The process's resident memory, in KiB.
long residentKiB() {
  for (const std::string& line : ReadLines("/proc/self/status"))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// libdb in the host's threads while the module is loaded, fills and is unloaded, over and
// over: the host's readings are all right, and the module's own copy of libdb goes with
// each unload (no namespace left behind: a hundred cycles do not run out of them).
TEST_F(HostProcess, AHostThreadReadsItsOwnFilesThroughFillAndUnloadCycles) {
  writeContracts();
  module.unload();
  const HostDatabase database(dir.file("host.btree"), DB_BTREE);
  ASSERT_EQ(database.create(), "");
  ASSERT_EQ(db_env_set_func_pread(hostPread), 0);
  const auto mappingsOf = [](const std::string& name) {
    int n = 0;
    for (const std::string& line : ReadLines("/proc/self/maps")) n += line.find(name) != std::string::npos;
    return n;
  };
  const int libdbMappings = mappingsOf("libdb-5.3");
  const int libcMappings = mappingsOf("/libc.so");
  std::atomic<bool> cycling = true;
  std::atomic<int> readings = 0;
  std::string failed;
  std::thread reader([&] {
    while (cycling) {
      if (std::string outcome = database.readBack(); !outcome.empty() && failed.empty()) failed = outcome;
      ++readings;
    }
  });
  [[maybe_unused]] long residentAfterTen = 0;
  for (int cycle = 0; cycle < 100; ++cycle) {
    if (cycle == 10) residentAfterTen = residentKiB();
    Module loaded;
    ASSERT_NE(loaded.command, nullptr) << "cycle " << cycle << ": " << ::dlerror();
    auto record = GridRecordFor(dir.folder(), "000000100");
    quilmod::SetField(record.CommandWord, "TABE FILL");
    ASSERT_EQ(loaded.command(nullptr, &record), 0) << "cycle " << cycle;
  }
  cycling = false;
  reader.join();
  db_env_set_func_pread(nullptr);
  EXPECT_EQ(failed, "");
  EXPECT_GT(readings, 0);
  EXPECT_EQ(mappingsOf("libdb-5.3"), libdbMappings);
  EXPECT_EQ(mappingsOf("/libc.so"), libcMappings);
  // Nor does each copy leave its memory behind (libdb's cache is some megabytes a file).
  // Under AddressSanitizer, freed memory is held back for a while: no measure there.
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(residentKiB(), residentAfterTen + 4096);
#endif
}

namespace {

// A host that is no COBOL program, run as a process of its own: cobol_host.c, a C host with
// its own SIGTERM handler, or the same host as a Qt application. It sends "TABE FILL" on a
// missing folder, so that the module calls a COBOL vardelum and starts the COBOL run-time,
// then unloads the module, and prints what it sees of its process (cobol_host.c says what).
class CobolHost : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(QUINTREL_MODULE_DIR) + "/cobol/vardelum.so"))
      GTEST_SKIP() << "cobc was not found when the project was built";
  }
  struct Run {
    std::string output;
    int exitStatus = -1;
  };
  // Runs `program` in an environment of LANG=`lang` alone (and the sanitizers' options), with
  // the host's locale argument `hostLocale` and the vardelum of `moduleFolder`.
  Run run(const std::string& program, const std::string& hostLocale, const std::string& lang,
          const std::string& moduleFolder) const {
    std::string command = "env -i PATH=/usr/bin:/bin LANG=" + lang + " LOCPATH=" + TEST_LOCALE_DIR +
                          " QUINTREL_MODULE_PATH=" + moduleFolder + " QUINTREL_MODULE_LOG=" + log;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name)) command += std::string(" ") + name + "='" + value + "'";
    }
    command += " " + program + " '" + hostLocale + "' " + QUILMERA_SO + " " + dir.folder() + "nothing/ 2>&1";
    int status = 0;
    Run result{Shell(command, &status)};
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    return result;
  }
  // What the host prints when it is left as it was: its locale, what the COBOL module
  // showed (if anything) and the numbers it writes and reads.
  static std::string leftAsItWas(const std::string& locale, const std::string& cobol, const std::string& numbers) {
    return "locale: " + locale + "\n" + cobol + "fill: 7\nbetween the calls: as before\nafter the unload: as before\n" +
           "locale: " + locale + "\nnumbers: " + numbers +
           "\nLIBC_FATAL_STDERR_: absent\nthe host's own SIGTERM handler\n";
  }

  TempFolder dir;
  std::string log = dir.file("modules.log");
};

}  // namespace

// The COBOL vardelum logs its eight parameters and returns 7. The host's locale, every
// signal's disposition and its environment are as before the fill, between the calls and
// after the unload (libcob had set LC_CTYPE and LC_NUMERIC to "C" and the others from
// LANG, caught SIGHUP, SIGINT, SIGQUIT, SIGBUS, SIGFPE, SIGSEGV, SIGPIPE and SIGTERM, and
// added LIBC_FATAL_STDERR_), so its own handler answers SIGTERM.
TEST_F(CobolHost, TheHostsLocaleSignalsAndEnvironmentStayAsTheyWere) {
  struct Case {
    const char* program;
    const char* hostLocale;
    const char* locale;
  };
  const Case cases[] = {
      {COBOL_HOST, "C", "C"},           // a C host in the "C" locale with LANG=C.UTF-8
      {COBOL_HOST_QT, "-", "C.UTF-8"},  // a Qt host, in the environment's locale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    std::filesystem::remove(log);
    const Run host = run(c.program, c.hostLocale, "C.UTF-8", std::string(QUINTREL_MODULE_DIR) + "/cobol");
    EXPECT_EQ(host.output, leftAsItWas(c.locale, "", "3.14 2.5"));
    EXPECT_EQ(host.exitStatus, 43);
    EXPECT_EQ(testsupport::readAll(log),
              "vardelum-cobol call=0001 StatusOperation=[OP] ProgramTag=[        ] StatusText=[status-3/5..] "
              "StatusKey=[3] StatusDetail=[000]\n");
  }
}

// A COBOL vardelum that ends the process with STOP RUN closes libcob from inside its call,
// which sets the process's locale from the environment: the host's exit handlers find the
// host's own, and the process ends with the module's return code.
TEST_F(CobolHost, TheHostsExitHandlersFindItsLocaleWhenACobolModuleEndsTheProcess) {
  if (!std::filesystem::exists(std::string(STOPRUN_MODULE_DIR) + "/vardelum.so"))
    GTEST_SKIP() << "cobc was not found when the project was built";
  const Run host = run(COBOL_HOST, "C", "C.UTF-8", STOPRUN_MODULE_DIR);
  EXPECT_EQ(host.output, "locale: C\nat exit: locale C\n");
  EXPECT_EQ(host.exitStatus, 9);
}

// In an Italian environment the host writes and reads numbers in its own locale, before
// and after the COBOL call and the unload, while the COBOL module writes them as it would
// in a COBOL program (LC_NUMERIC "C": "3.14") and dates in the environment's LC_TIME.
TEST_F(CobolHost, InAnItalianEnvironmentTheHostAndTheCobolModuleEachKeepTheirLocale) {
  if (!std::filesystem::exists(std::string(TEST_LOCALE_DIR) + "/it_IT.UTF-8/LC_NUMERIC"))
    GTEST_SKIP() << "localedef could not build it_IT.UTF-8 for the tests";
  if (!std::filesystem::exists(std::string(LOCALEVIEW_MODULE_DIR) + "/vardelum.so"))
    GTEST_SKIP() << "cobc was not found when the project was built";
  struct Case {
    const char* program;
    const char* hostLocale;
    const char* locale;
    const char* numbers;
  };
  const Case cases[] = {
      {COBOL_HOST, "C", "C", "3.14 2.5"},               // strtod("2.5") stays 2.5
      {COBOL_HOST, "", "it_IT.UTF-8", "3,14 2,0"},      // the host's own Italian locale
      {COBOL_HOST_QT, "-", "it_IT.UTF-8", "3,14 2,0"},  // a Qt host in it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " '" + c.hostLocale + "'");
    const Run host = run(c.program, c.hostLocale, "it_IT.UTF-8", LOCALEVIEW_MODULE_DIR);
    EXPECT_EQ(host.output, leftAsItWas(c.locale, "COBOL: 3.14 31/01/2024 31/01/2024\n", c.numbers));
    EXPECT_EQ(host.exitStatus, 43);
  }
}
