#pragma once
// The loader's index of one print-command file: where every line of every page lies,
// where the separators are, and where reading must stop. Built by one pass over the
// file; kept while the file is unchanged on disk, so a print run of many pages reads
// the file once and then only the lines of each page.
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PageIndex {
 public:
  static constexpr int kMinPage = -99;  // three columns hold -99 .. 999
  static constexpr int kMaxPage = 999;

  struct LineRef {
    std::uint32_t lineNo = 0;  // 0-based line number in the file
    std::uint32_t length = 0;  // bytes, without the line end
    std::uint64_t offset = 0;  // byte offset of the line's first character
  };
  struct Separator {
    std::uint32_t lineNo = 0;
    std::int16_t page = 0;
    std::int16_t highest = 1;  // NumPagine once this separator is read
  };

  // Reads the open file from its start. False only when the first read fails.
  bool Build(int fd, const struct stat& st, const std::string& path);
  // The file at path, open as fd with status st, is the one indexed, unchanged since.
  bool Matches(const struct stat& st, const std::string& path) const;
  // A parse begun at readStart (coarse real-time clock) of a file with these times can
  // be trusted until the times change: no later change can keep them.
  static bool Settled(const struct timespec& mtime, const struct timespec& ctime,
                      const struct timespec& readStart);

  // Lines read: the whole file, or up to and including the line where reading stops.
  std::uint32_t lineCount = 0;
  // Valid separators in file order, each with the highest page number met so far.
  std::vector<Separator> separators;
  // The first separator whose page number is no number: reading ends there.
  std::optional<LineRef> badSeparator;
  // A read error: reading ends at this line (nothing of it is stored).
  std::optional<std::uint32_t> readErrorAt;
  // The last line of the file when it is a valid separator.
  std::optional<LineRef> lastSeparator;
  // Lines of each page, other than separators, in file order.
  const std::vector<LineRef>& Lines(int page) const;

  void AddLine(int page, const LineRef& ref);

  // The last valid separator before line, if any.
  const Separator* SeparatorBefore(std::uint32_t line) const;

 private:
  std::vector<std::vector<LineRef>> pages_ =
      std::vector<std::vector<LineRef>>(kMaxPage - kMinPage + 1);
  std::string path_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  off_t size_ = -1;
  struct timespec mtime_ = {}, ctime_ = {};
  struct timespec readStart_ = {};  // coarse clock when the file was read
};

}  // namespace engine
