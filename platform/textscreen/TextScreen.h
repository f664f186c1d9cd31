#pragma once
// The text screen: fields shown at fixed positions "LLCC" (line, column; from 01).
//
// One interface, three outputs:
//  - a terminal (stdout is a tty): ncurses, refreshed at most about 30 times a second
//    and at finish();
//  - anything else (pipes, files, CI): plain lines "LLCC: text", trailing blanks
//    dropped; progress displays at most once a second and at finish(). A pipe or FIFO
//    is written without blocking: when its reader stops reading, a signal that ends the
//    program (endOnSignals) ends the wait, at most a second after it;
//  - MemoryScreen, for tests.
// A caller marks the displays that only report progress with DisplayKind::Progress;
// every Normal display is shown as it comes. On a screen (terminal, MemoryScreen) a
// field wider than the rest of its line is cut at the right edge; a plain line holds
// the whole field. Bytes are the host code page (QUINTREL_CODEPAGE, default
// Windows-1252) and are converted when shown; control characters show as '.'.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace recfile {

enum class DisplayKind { Normal, Progress };

class TextScreen {
 public:
  virtual ~TextScreen() = default;
  // A position that is not four digits with line and column from 01 is ignored.
  virtual void display(std::string_view position, std::string_view field, DisplayKind kind = DisplayKind::Normal) = 0;
  // Shows the fields of `width` bytes at fields[0], fields[1] ... at `position` in turn, as
  // that many display() calls would. A screen that keeps only the last display of a
  // position shown in a row shows just the last (the others cost nothing).
  virtual void displayEach(std::string_view position, std::span<const char* const> fields, std::size_t width,
                           DisplayKind kind = DisplayKind::Normal);
  // Shows everything still pending (the last progress, the last refresh).
  virtual void finish() = 0;
};

// The process's screen: chosen at first use from stdout, or the one set last.
TextScreen& screen();
void setScreen(std::unique_ptr<TextScreen> screen);
// Shortcuts for screen().display(...) and screen().displayEach(...).
void display(std::string_view position, std::string_view field, DisplayKind kind = DisplayKind::Normal);
void displayEach(std::string_view position, std::span<const char* const> fields, std::size_t width,
                 DisplayKind kind = DisplayKind::Normal);

// Plain lines on `out`; `now` can be replaced to test the once-a-second rule.
using ScreenClock = std::function<std::chrono::steady_clock::time_point()>;
std::unique_ptr<TextScreen> makePlainScreen(std::FILE* out, ScreenClock now = {});

// Lines and columns numbered from 1; a display is cut at `width` columns.
class MemoryScreen : public TextScreen {
 public:
  struct Display {
    std::string position;
    std::string field;
    DisplayKind kind;
  };
  explicit MemoryScreen(int lines = 25, int width = 80);
  void display(std::string_view position, std::string_view field, DisplayKind kind = DisplayKind::Normal) override;
  void finish() override { ++finishes_; }

  // Line `line` (1-based) as shown, `width` characters (raw bytes, no conversion).
  std::string line(int line) const;
  // The text at line, column, `length` characters.
  std::string at(int line, int column, std::size_t length) const;
  const std::vector<Display>& displays() const { return displays_; }
  int finishes() const { return finishes_; }

 private:
  int width_;
  std::vector<std::string> lines_;
  std::vector<Display> displays_;
  int finishes_ = 0;
};

// Parses "LLCC"; false when it is not four digits with line and column >= 1.
bool parsePosition(std::string_view position, int& line, int& column);

}  // namespace recfile
