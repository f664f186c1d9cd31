#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/modules/Modules.h"
#include "platform/textscreen/TextScreen.h"

using recfile::DisplayKind;
using recfile::MemoryScreen;

TEST(TextScreen, PositionsAreFourDigitsLineThenColumn) {
  struct Case {
    const char* position;
    bool valid;
    int line;
    int column;
  };
  const Case cases[] = {{"0101", true, 1, 1},   {"0221", true, 2, 21}, {"0701", true, 7, 1},
                        {"2580", true, 25, 80}, {"0001", false, 0, 0}, {"0100", false, 0, 0},
                        {"101", false, 0, 0},   {"01a1", false, 0, 0}, {"01010", false, 0, 0}};
  for (const auto& c : cases) {
    int line = 0;
    int column = 0;
    EXPECT_EQ(recfile::parsePosition(c.position, line, column), c.valid) << c.position;
    if (c.valid) {
      EXPECT_EQ(line, c.line) << c.position;
      EXPECT_EQ(column, c.column) << c.position;
    }
  }
}

TEST(TextScreen, MemoryScreenPlacesFieldsAndCutsAtTheRightEdge) {
  MemoryScreen s(25, 80);
  s.display("0201", "000000100000");
  s.display("0221", "000000100000", DisplayKind::Progress);
  s.display("0261", " 0.100000 ", DisplayKind::Progress);
  s.display("0101", std::string("O:\\TREMALK4\\dorn01.BIN") + std::string(243, ' '));
  s.display("0701", std::string(480, 'R'));
  s.display("9999", "ignored");
  EXPECT_EQ(s.at(2, 1, 12), "000000100000");
  EXPECT_EQ(s.at(2, 21, 12), "000000100000");
  EXPECT_EQ(s.at(2, 61, 10), " 0.100000 ");
  EXPECT_EQ(s.line(1), "O:\\TREMALK4\\dorn01.BIN" + std::string(58, ' '));
  EXPECT_EQ(s.line(7), std::string(80, 'R'));
  EXPECT_EQ(s.line(8), std::string(80, ' '));  // cut, not wrapped
  ASSERT_EQ(s.displays().size(), 6u);
  EXPECT_EQ(s.displays()[4].field.size(), 480u);
  EXPECT_EQ(s.displays()[2].kind, DisplayKind::Progress);
}

namespace {

// Plain output captured in memory, with a clock the test moves.
struct PlainCapture {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = ::open_memstream(&buffer, &size);
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  std::unique_ptr<recfile::TextScreen> screen = recfile::makePlainScreen(out, [this] { return now; });
  ~PlainCapture() {
    screen.reset();
    std::fclose(out);
    std::free(buffer);
  }
  std::string text() {
    std::fflush(out);
    return std::string(buffer, size);
  }
  void progress(const std::string& value) {
    screen->display("0201", value, DisplayKind::Progress);
    screen->display("0261", value, DisplayKind::Progress);
  }
};

}  // namespace

TEST(TextScreen, PlainLinesShowNormalDisplaysAtOnce) {
  PlainCapture c;
  c.screen->display("0101", "O:\\TREMALK4\\dorn01.BIN     ");
  c.screen->display("0701", std::string("rec\x01\n\xe8") + std::string(100, 'x'));
  c.screen->display("abcd", "ignored");
  EXPECT_EQ(c.text(), "0101: O:\\TREMALK4\\dorn01.BIN\n0701: rec..\xc3\xa8" + std::string(100, 'x') + "\n");
}

TEST(TextScreen, PlainProgressAtMostOnceASecondAndAtTheEnd) {
  PlainCapture c;
  c.progress("1");
  c.progress("2");  // a new round: the first is written
  c.now += std::chrono::milliseconds(300);
  c.progress("3");
  c.now += std::chrono::milliseconds(300);
  c.progress("4");  // rounds 2 and 3 are only kept: less than a second since the last
  EXPECT_EQ(c.text(), "0201: 1\n0261: 1\n");
  c.now += std::chrono::milliseconds(500);
  c.progress("5");  // a second has passed: round 4 is written
  EXPECT_EQ(c.text(), "0201: 1\n0261: 1\n0201: 4\n0261: 4\n");
  c.screen->display("0701", "found");  // within the second: progress stays pending
  c.screen->finish();                  // the last progress is always shown
  EXPECT_EQ(c.text(), "0201: 1\n0261: 1\n0201: 4\n0261: 4\n0701: found\n0201: 5\n0261: 5\n");
}

// Fields shown in a row at one position: each as its own display, so that normal ones are
// all written and of progress ones only the last is kept; the memory screen keeps them all.
TEST(TextScreen, FieldsShownInARowAreEachADisplay) {
  const char* const fields[] = {"first", "secnd", "third"};
  PlainCapture normal;
  normal.screen->displayEach("0701", fields, 5);
  EXPECT_EQ(normal.text(), "0701: first\n0701: secnd\n0701: third\n");
  PlainCapture progress;
  progress.screen->displayEach("0701", fields, 5, DisplayKind::Progress);
  progress.screen->finish();
  EXPECT_EQ(progress.text(), "0701: third\n");
  MemoryScreen memory(25, 80);
  memory.displayEach("0701", fields, 3, DisplayKind::Progress);
  ASSERT_EQ(memory.displays().size(), 3u);
  EXPECT_EQ(memory.displays()[1].field, "sec");
  EXPECT_EQ(memory.at(7, 1, 3), "thi");
}

namespace {

// Runs `body` in a child whose stdout is a terminal (TERM=xterm, 80x24) and returns
// everything the child wrote to it.
std::string onTerminal(void (*body)()) {
  int master = -1;
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::setenv("TERM", "xterm", 1);
    body();
    std::_Exit(99);  // body ends the program itself
  }
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the child has gone
    out.append(buf, static_cast<std::size_t>(n));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  out += "\nexit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return out;
}

}  // namespace

TEST(TextScreen, TerminalRefreshesAtMostAboutThirtyTimesASecond) {
  const std::string out = onTerminal([] {
    for (int i = 1; i <= 20000; ++i) {
      char value[16];
      std::snprintf(value, sizeof value, "P%05d", i);
      recfile::display("0201", value, DisplayKind::Progress);
    }
    recfile::display("0701", "the last record");
    recfile::endProgram(5);
  });
  // curses sends only what changed: each refresh costs a cursor move and a digit or
  // more, so 20,000 refreshes would be well over 60,000 bytes.
  EXPECT_LT(out.size(), 20000u) << "every display reached the terminal";
  // The last state is on the terminal, and printed again after it is given back.
  EXPECT_NE(out.find("P20000"), std::string::npos);
  EXPECT_NE(out.find("the last record"), std::string::npos);
  EXPECT_NE(out.find("exit 5"), std::string::npos) << out;
}
