#include "CursesScreen.h"

#include <ncursesw/curses.h>

#include <chrono>
#include <clocale>
#include <cstdio>

#include "Showable.h"

namespace recfile::detail {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRefreshInterval = std::chrono::milliseconds(33);  // about 30 refreshes a second

// Draws into curses' own window and refreshes the terminal at most every 33 ms and
// at finish(). A shadow copy of the screen is printed after the terminal is given
// back, so the last state stays readable in the terminal's scrollback.
class CursesScreen : public TextScreen {
 public:
  explicit CursesScreen(SCREEN* term) : term_(term), lines_(LINES), shadow_(LINES, COLS) {}

  ~CursesScreen() override { finish(); }

  void display(std::string_view position, std::string_view field, DisplayKind kind) override {
    if (finished_) return;
    int line = 0;
    int column = 0;
    if (!parsePosition(position, line, column) || line > LINES || column > COLS) return;
    const std::size_t room = static_cast<std::size_t>(COLS - column + 1);
    const std::string_view shown = field.substr(0, room);
    shadow_.display(position, shown, kind);
    mvaddstr(line - 1, column - 1, showable(shown).c_str());
    const auto now = Clock::now();
    if (now >= nextRefresh_) {
      refresh();
      nextRefresh_ = now + kRefreshInterval;
    }
  }

  void finish() override {
    if (finished_) return;
    finished_ = true;
    refresh();
    endwin();
    delscreen(term_);
    printShadow();
  }

 private:
  void printShadow() {
    int last = 0;
    for (int l = 1; l <= lines_; ++l) {
      if (shadow_.line(l).find_first_not_of(' ') != std::string::npos) last = l;
    }
    for (int l = 1; l <= last; ++l) {
      std::string text = shadow_.line(l);
      text.erase(text.find_last_not_of(' ') + 1);
      std::printf("%s\n", showable(text).c_str());
    }
    std::fflush(stdout);
  }

  SCREEN* term_;
  int lines_;
  MemoryScreen shadow_;
  Clock::time_point nextRefresh_{};
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<TextScreen> makeCursesScreen() {
  std::setlocale(LC_CTYPE, "");
  SCREEN* term = newterm(nullptr, stdout, stdin);
  if (term == nullptr) return nullptr;
  set_term(term);
  curs_set(0);
  erase();
  return std::make_unique<CursesScreen>(term);
}

}  // namespace recfile::detail
