#pragma once
// A sperlint program run headless for tests: sperlinw's test harness (hooks, printer list,
// recording printer) with drive C: in the test's folder, so that the fixed file
// "c:\temp\SPERLINT.TXT" is <folder>/temp/SPERLINT.TXT.
#include <cstdlib>
#include <optional>

#include "sperlint/Design.h"
#include "sperlint/FixedFileEngine.h"
#include "sperlint/FixedHooks.h"
#include "sperlint/MessageWindow.h"
#include "tests/sperlinw/Fixture.h"

namespace sperlint_test {

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SperlintTest : public sperlinw_test::SperlinwTest {
 protected:
  void SetUp() override {
    SperlinwTest::SetUp();
    driveC.emplace("QUINTREL_DRIVE_C", dir.string());
    std::filesystem::create_directories(dir / "temp");
    file = (dir / "temp" / "SPERLINT.TXT").string();
  }
  void TearDown() override {
    SperlinwTest::TearDown();
    driveC.reset();
  }

  // Writes the fixed file and starts the program.
  void Start(int pages, const std::string& title = "Fattura di prova") {
    std::ofstream(file, std::ios::binary) << sperlinw_test::Document(pages, title);
    StartProgram();
  }
  // Starts the program on the recording printer, or on the QPrinter target of the current
  // printer (realPrinter).
  void StartProgram(bool realPrinter = false) {
    // sperlint's design, with its hooks kept at hand for the message windows.
    sperlinw::ProgramDesign design = sperlint::Design();
    design.hooks = [this](sperlinw::Program& p) {
      auto hooks = std::make_unique<sperlint::FixedHooks>(p);
      hooks_ = hooks.get();
      return hooks;
    };
    program = std::make_unique<sperlinw::Program>("", design, realPrinter ? nullptr : &printer);
    program->start();
  }

  sperlint::FixedHooks& hooks() { return *hooks_; }
  sperlint::MessageWindow& help() { return hooks().FORMHELP(); }
  sperlint::MessageWindow& erro() { return hooks().FORMERRO(); }
  sperlint::MessageWindow& erroPagi() { return hooks().FormErroPagi(); }
  sperlint::MessageWindow& erroValori() { return hooks().FormErroValori(); }

  std::optional<ScopedEnv> driveC;
  sperlint::FixedHooks* hooks_ = nullptr;
};

}  // namespace sperlint_test
