#include "platform/textscreen/CursesScreen.h"

#include <ncursesw/curses.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/textscreen/Showable.h"

namespace recfile::detail {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRefreshInterval = std::chrono::milliseconds(33);  // about 30 refreshes a second

// Keeps each display and draws what was kept into curses' window at most every 33 ms
// and at finish(), then refreshes the terminal: a display costs a copy of the part of
// its field that fits on its line; converting it for the terminal happens only when it
// is drawn, and only for the last field shown at a position. A shadow copy of the
// screen is printed after the terminal is given back, so the last state stays readable
// in the terminal's scrollback.
class CursesScreen : public TextScreen {
 public:
  explicit CursesScreen(SCREEN* term)
      : term_(term), shadow_(static_cast<std::size_t>(LINES), std::string(static_cast<std::size_t>(COLS), ' ')) {}

  ~CursesScreen() override { finish(); }

  void display(std::string_view position, std::string_view field, DisplayKind) override {
    if (finished_) return;
    int line = 0;
    int column = 0;
    if (!parsePosition(position, line, column) || line > LINES || column > COLS) return;
    const std::size_t room = static_cast<std::size_t>(COLS - column + 1);
    const std::string_view shown = field.substr(0, room);
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Pending& p) { return p.line == line && p.column == column; });
    if (it == pending_.end()) {
      pending_.push_back({line, column, std::string(shown)});
    } else {
      it->field.assign(shown);
    }
    if (now() >= nextRefresh_) draw();
  }

  // Only the last display of a position is drawn.
  void displayEach(std::string_view position, std::span<const char* const> fields, std::size_t width,
                   DisplayKind kind) override {
    if (!fields.empty()) display(position, {fields.back(), width}, kind);
  }

  void finish() override {
    if (finished_) return;
    finished_ = true;
    draw();
    endwin();
    delscreen(term_);
    printShadow();
  }

 private:
  struct Pending {
    int line;
    int column;
    std::string field;
  };

  static Clock::time_point now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return Clock::time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
  }

  void draw() {
    for (const Pending& p : pending_) {
      shadow_[static_cast<std::size_t>(p.line - 1)].replace(static_cast<std::size_t>(p.column - 1), p.field.size(),
                                                            p.field);
      mvaddstr(p.line - 1, p.column - 1, showable(p.field).c_str());
    }
    pending_.clear();
    refresh();
    nextRefresh_ = now() + kRefreshInterval;
  }

  void printShadow() {
    std::size_t last = 0;
    for (std::size_t l = 0; l < shadow_.size(); ++l) {
      if (shadow_[l].find_first_not_of(' ') != std::string::npos) last = l + 1;
    }
    for (std::size_t l = 0; l < last; ++l) {
      std::string text = shadow_[l];
      text.erase(text.find_last_not_of(' ') + 1);
      std::printf("%s\n", showable(text).c_str());
    }
    std::fflush(stdout);
  }

  SCREEN* term_;
  std::vector<std::string> shadow_;  // the screen as drawn, host code page
  std::vector<Pending> pending_;     // displays not drawn yet, the last one per position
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
