#include "platform/winpath/winpath.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

class WinpathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = temp.path();
    fs::create_directories(root / "o" / "TREMALK4");
    fs::create_directories(root / "driveC" / "temp");
    std::ofstream(root / "o" / "TREMALK4" / "dorn01.BIN") << "x";
    ::setenv("QUINTREL_ROOT", root.c_str(), 1);
    ::unsetenv("QUINTREL_DRIVE_O");
    ::setenv("QUINTREL_DRIVE_C", (root / "driveC").c_str(), 1);
  }
  testsupport::TempFolder temp;
  fs::path root;
};

TEST_F(WinpathTest, MapsDrivesAndMatchesComponentsIgnoringCase) {
  const std::string o = (root / "o").string();
  const std::string c = (root / "driveC").string();
  struct Case {
    const char* name;
    std::string expected;
  };
  const Case cases[] = {
      {"O:\\TREMALK4\\dorn01.BIN", o + "/TREMALK4/dorn01.BIN"},
      {"O:\\tremalk4\\DORN01.bin", o + "/TREMALK4/dorn01.BIN"},
      {"o:\\tremalk4\\ARGTELEN.SEQ", o + "/TREMALK4/ARGTELEN.SEQ"},  // missing file keeps its spelling
      {"O:\\missing\\Sub\\f.txt", o + "/missing/Sub/f.txt"},         // so does everything after it
      {"c:\\TEMP\\SPERLINT.TXT", c + "/temp/SPERLINT.TXT"},          // drive from QUINTREL_DRIVE_C
      {"/etc/hostname", "/etc/hostname"},                            // Linux path as it stands
  };
  for (const Case& k : cases) EXPECT_EQ(winpath::toLinux(k.name), k.expected) << k.name;
}

TEST_F(WinpathTest, ExactSpellingWinsOverAnotherCase) {
  fs::create_directories(root / "o" / "tremalk4");
  EXPECT_EQ(winpath::toLinux("O:\\tremalk4"), (root / "o" / "tremalk4").string());
  EXPECT_EQ(winpath::toLinux("O:\\TREMALK4"), (root / "o" / "TREMALK4").string());
}

// Quintrel passes names in its code page (Windows-1252: "t\xE9" is "té"); folders made on
// Linux have UTF-8 names ("t\xC3\xA9"). Bytes as written win over the UTF-8 form.
TEST_F(WinpathTest, ANameInTheHostCodePageFindsItsUtf8Folder) {
  const fs::path o = root / "o";
  fs::create_directories(o / "t\xC3\xA9" / "dati");
  fs::create_directories(o / "Citt\xC3\xA0");
  fs::create_directories(o / "caf\xE9");
  fs::create_directories(o / "caf\xC3\xA9");
  struct Case {
    const char* name;
    fs::path expected;
  };
  const Case cases[] = {
      {"O:\\t\xE9\\dati\\CNTEELEN.DAT", o / "t\xC3\xA9" / "dati" / "CNTEELEN.DAT"},
      {"O:\\T\xE9\\DATI", o / "t\xC3\xA9" / "dati"},  // ASCII letters still match ignoring case
      {"O:\\t\xC3\xA9", o / "t\xC3\xA9"},             // a UTF-8 name as it stands
      {"O:\\citt\xE0", o / "Citt\xC3\xA0"},
      {"O:\\caf\xE9", o / "caf\xE9"},  // the raw bytes exist: they win
      {"O:\\caf\xC3\xA9", o / "caf\xC3\xA9"},
      {"O:\\n\xE9", o / "n\xE9"},  // nothing matches: the name keeps its bytes
  };
  for (const Case& k : cases) EXPECT_EQ(winpath::toLinux(k.name), k.expected.string()) << k.name;
}

TEST_F(WinpathTest, RelativeNamesStartAtTheWorkingFolder) {
  const fs::path old = fs::current_path();
  fs::current_path(root / "o");
  EXPECT_EQ(winpath::toLinux("tremalk4\\DORN01.bin"), "TREMALK4/dorn01.BIN");
  fs::current_path(old);
}

TEST_F(WinpathTest, RootDefaultsUnderHome) {
  ::unsetenv("QUINTREL_ROOT");
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(winpath::driveFolder('q'), "/home/someone/.quintrel/q");
}

TEST(TestEnvironment, CtestPassesTheProjectFolders) {
  ASSERT_NE(std::getenv("QUINTREL_SOURCE_DIR"), nullptr);
  EXPECT_TRUE(fs::exists(fs::path(std::getenv("QUINTREL_SOURCE_DIR")) / "CMakeLists.txt"));
  ASSERT_NE(std::getenv("QUINTREL_BINARY_DIR"), nullptr);
  EXPECT_TRUE(fs::exists(fs::path(std::getenv("QUINTREL_BINARY_DIR")) / "CMakeCache.txt"));
}
