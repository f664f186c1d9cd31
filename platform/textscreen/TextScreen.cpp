#include "platform/textscreen/TextScreen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "platform/modules/ProcessEnd.h"
#include "platform/textscreen/CursesScreen.h"
#include "platform/textscreen/Showable.h"

namespace recfile {
namespace {

std::string_view withoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Plain lines "LLCC: text". Normal displays are written at once; progress displays
// are kept and written at most once a second, when a new round of progress begins
// (a position comes again) or a normal display follows, and at finish(). Keeping a
// progress display costs a copy of its bytes: the conversion for showing happens only
// for what is written.
//
// With `fd` (>= 0, non-blocking) the lines go straight to that descriptor, and a screen
// that takes no more bytes (a pipe whose reader has stopped reading) is waited for the
// way the output files are: a signal that ends the program ends the wait, at most a
// second after it. The screen then shows nothing more, and the program acts on the
// signal.
class PlainScreen : public TextScreen {
 public:
  PlainScreen(std::FILE* out, ScreenClock now, int fd = -1) : out_(out), fd_(fd), now_(std::move(now)) {}
  ~PlainScreen() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void display(std::string_view position, std::string_view field, DisplayKind kind) override {
    int line = 0;
    int column = 0;
    if (!parsePosition(position, line, column)) return;
    if (kind == DisplayKind::Normal) {
      if (!pending_.empty() && now() >= nextProgress_) writePending();
      writeLine(position, field);
      flush();
      return;
    }
    const std::uint32_t code = positionCode(position);
    for (Pending& p : pending_) {
      if (p.code != code) continue;
      if (now() < nextProgress_) {  // a new round, within the second: only kept
        p.field.assign(field);
        return;
      }
      writePending();
      break;
    }
    pending_.push_back({code, std::string(field)});
  }

  // A progress display shown again in a row only replaces the one kept.
  void displayEach(std::string_view position, std::span<const char* const> fields, std::size_t width,
                   DisplayKind kind) override {
    if (kind == DisplayKind::Normal || fields.empty()) return TextScreen::displayEach(position, fields, width, kind);
    display(position, {fields.back(), width}, kind);
  }

  void finish() override {
    if (!pending_.empty()) writePending();
    flush();
  }

 private:
  struct Pending {
    std::uint32_t code;  // the four characters of the position
    std::string field;
  };

  static std::uint32_t positionCode(std::string_view position) {
    std::uint32_t code = 0;
    std::memcpy(&code, position.data(), sizeof code);
    return code;
  }

  // The time, to the few milliseconds that a once-a-second rule needs, cheaply.
  std::chrono::steady_clock::time_point now() const {
    if (now_) return now_();
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return std::chrono::steady_clock::time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
  }

  void writeLine(std::string_view position, std::string_view field) {
    text_.append(position);
    text_ += ": ";
    text_ += detail::showable(withoutTrailingBlanks(field));
    text_ += '\n';
  }

  void writePending() {
    for (const Pending& p : pending_) {
      char position[4];
      std::memcpy(position, &p.code, sizeof position);
      writeLine({position, sizeof position}, p.field);
    }
    pending_.clear();
    flush();
    nextProgress_ = now() + std::chrono::seconds(1);
  }

  // Sends the lines written since the last flush.
  void flush() {
    if (fd_ < 0) {
      std::fwrite(text_.data(), 1, text_.size(), out_);
      std::fflush(out_);
    } else if (!stopped_) {
      stopped_ = !writeAll(fd_, text_);
    }
    text_.clear();
    if (stopped_) detail::actOnPendingSignal();  // a write that failed is a safe point
  }

  // False when the screen fails, or takes nothing more within the wait after a signal.
  static bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
      const ssize_t put = ::write(fd, text.data(), text.size());
      if (put >= 0) {
        text.remove_prefix(static_cast<std::size_t>(put));
      } else if (errno == EAGAIN) {
        if (!detail::waitForOutput(fd)) return false;
      } else if (errno != EINTR) {
        return false;
      }
    }
    return true;
  }

  std::FILE* out_;
  int fd_;
  bool stopped_ = false;  // the screen shows nothing more
  ScreenClock now_;
  std::string text_;              // lines not sent yet
  std::vector<Pending> pending_;  // in the order first shown
  std::chrono::steady_clock::time_point nextProgress_{};
};

// The process's plain screen on stdout. A pipe or FIFO gets a descriptor of its own, opened
// non-blocking, so that no write waits beyond a signal; opening it anew keeps the mode to
// this process (stdout's own descriptor is shared with whoever started the program). When
// that open fails (the reader has gone, say), stdout is written as it is.
std::unique_ptr<TextScreen> makeStdoutPlainScreen() {
  struct stat st {};
  int fd = -1;
  if (::fstat(STDOUT_FILENO, &st) == 0 && S_ISFIFO(st.st_mode)) {
    std::fflush(stdout);
    fd = ::open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  }
  return std::make_unique<PlainScreen>(stdout, ScreenClock{}, fd);
}

}  // namespace

bool parsePosition(std::string_view position, int& line, int& column) {
  if (position.size() != 4) return false;
  for (char c : position) {
    if (c < '0' || c > '9') return false;
  }
  line = (position[0] - '0') * 10 + (position[1] - '0');
  column = (position[2] - '0') * 10 + (position[3] - '0');
  return line >= 1 && column >= 1;
}

std::unique_ptr<TextScreen> makePlainScreen(std::FILE* out, ScreenClock now) {
  return std::make_unique<PlainScreen>(out, std::move(now));
}

namespace {

// The process's screen, held by the process end's last step, which finishes it.
class FinishScreen : public detail::LastStep {
 public:
  void run() override {
    if (screen) screen->finish();
  }
  std::unique_ptr<TextScreen> screen;
};

// Registers the process end and sets its last step, once.
std::unique_ptr<TextScreen>& screenHolder() {
  static FinishScreen* const step = [] {
    detail::registerProcessEnd();
    auto owned = std::make_unique<FinishScreen>();
    FinishScreen* const raw = owned.get();
    detail::lastStep() = std::move(owned);
    return raw;
  }();
  return step->screen;
}

}  // namespace

TextScreen& screen() {
  auto& s = screenHolder();
  if (!s) {
    if (::isatty(STDOUT_FILENO)) s = detail::makeCursesScreen();
    if (!s) s = makeStdoutPlainScreen();
  }
  return *s;
}

void setScreen(std::unique_ptr<TextScreen> screen) { screenHolder() = std::move(screen); }

void TextScreen::displayEach(std::string_view position, std::span<const char* const> fields, std::size_t width,
                             DisplayKind kind) {
  for (const char* field : fields) display(position, {field, width}, kind);
}

void display(std::string_view position, std::string_view field, DisplayKind kind) {
  screen().display(position, field, kind);
}

void displayEach(std::string_view position, std::span<const char* const> fields, std::size_t width, DisplayKind kind) {
  screen().displayEach(position, fields, width, kind);
}

MemoryScreen::MemoryScreen(int lines, int width)
    : width_(width),
      lines_(static_cast<std::size_t>(std::max(lines, 1)), std::string(static_cast<std::size_t>(width), ' ')) {}

void MemoryScreen::display(std::string_view position, std::string_view field, DisplayKind kind) {
  displays_.push_back({std::string(position), std::string(field), kind});
  int line = 0;
  int column = 0;
  if (!parsePosition(position, line, column)) return;
  if (line > static_cast<int>(lines_.size()) || column > width_) return;
  const std::size_t room = static_cast<std::size_t>(width_ - column + 1);
  lines_[static_cast<std::size_t>(line - 1)].replace(static_cast<std::size_t>(column - 1), std::min(room, field.size()),
                                                     field.substr(0, room));
}

std::string MemoryScreen::line(int line) const {
  if (line < 1 || line > static_cast<int>(lines_.size())) return {};
  return lines_[static_cast<std::size_t>(line - 1)];
}

std::string MemoryScreen::at(int line, int column, std::size_t length) const {
  const std::string text = this->line(line);
  if (column < 1 || static_cast<std::size_t>(column) > text.size()) return {};
  return text.substr(static_cast<std::size_t>(column - 1), length);
}

}  // namespace recfile
