#pragma once
// The loader's index of one print-command file: where the lines of every page lie, and
// where reading must stop. Built by one pass over the file; kept while the file is
// unchanged on disk, so a print run of many pages reads the file once and then only the
// lines of each page.
//
// Its size is bounded whatever the file holds: a page keeps at most 999 lines, so only the
// places of the first 999 lines of each page number (-99 .. 999) are kept, each with the
// page count as it stood when the line was read; separators are counted as they pass, not
// kept. A file of millions of empty lines or separators indexes like a small one.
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

  static constexpr std::size_t kLinesKept = 999;  // lines of a page that can be stored

  struct LineRef {
    std::uint64_t offset = 0;        // byte offset of the line's first character
    std::uint64_t length = 0;        // bytes, without the line end
    std::uint64_t lineNo : 48 = 0;   // 0-based line number in the file
    std::uint64_t highest : 16 = 1;  // NumPagine when the line is read (1 .. 999)
  };
  // The page counters once the lines up to some point are read.
  struct Counters {
    std::int16_t page = 1;     // PagLetta: the page of the lines read last
    std::int16_t highest = 1;  // NumPagine: the highest page number met
  };

  // Reads the open file from its start. False only when the first read fails.
  bool Build(int fd, const struct stat& st, const std::string& path);
  // The file at path, open as fd with status st, is the one indexed, unchanged since.
  bool Matches(const struct stat& st, const std::string& path) const;
  // A parse begun at readStart (coarse real-time clock) of a file with these times can
  // be trusted until the times change: no later change can keep them.
  static bool Settled(const struct timespec& mtime, const struct timespec& ctime, const struct timespec& readStart);

  // Lines read: the whole file, or up to and including the line where reading stops.
  std::uint64_t lineCount = 0;
  // The counters after the last line read.
  Counters atEnd;
  // The first separator whose page number is no number: reading ends there.
  std::optional<LineRef> badSeparator;
  // A read error (or no memory left to index): reading ends at this line, nothing of it stored.
  std::optional<std::uint64_t> readErrorAt;
  // The last line of the file when it is a valid separator.
  std::optional<LineRef> lastSeparator;

  // The first (at most 999) lines of a page, other than separators, in file order.
  const std::vector<LineRef>& Lines(int page) const;

  // Called by the scan for every line of a page.
  void AddLine(int page, const LineRef& ref);

 private:
  std::vector<std::vector<LineRef>> pages_ = std::vector<std::vector<LineRef>>(kMaxPage - kMinPage + 1);
  std::string path_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  off_t size_ = -1;
  struct timespec mtime_ = {}, ctime_ = {};
  struct timespec readStart_ = {};  // coarse clock when the file was read
};

}  // namespace engine
