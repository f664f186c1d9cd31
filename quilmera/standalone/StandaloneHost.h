#pragma once
// The stand-alone quilmera: a small host for trying the grid module on a contract file.
//
//   quilmera [--print] DATAFOLDER APPLIANCE
//
// It plays the host application's part: a window with a grid made by Cquilmera from the
// bundled saved control state (the column "codi" and the 35 contract columns, Italian
// headings), then "TABE FILL" through the command entry, which runs as the process's
// main program (so rimboque and rimbolit are called after the command word). Every
// user event the module posts is printed with its code and GridRecord.ChosenCode.
// With --print, or without a display, it fills, prints the rows as tab-separated text
// and ends with ReturnCode as its exit status.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include <QMainWindow>

#include "quilmera/Records.h"

namespace objrt {
class GridControl;
}

namespace quilmod::standalone {

struct Options {
  std::string dataFolder;  // as Quintrel keeps it: ends with a separator
  std::string appliance;   // 9 characters
  bool print = false;
};

// The options of the command line; nothing, with the reason in `error`, when they are
// wrong. A data folder without a trailing separator gets one; an appliance code of
// fewer than nine digits is zero-filled on the left.
std::optional<Options> ParseArguments(int argc, char** argv, std::string& error);
// True when there is a display to show a window on.
bool HasDisplay();

class StandaloneHost : public QMainWindow {
 public:
  StandaloneHost(const Options& options, std::ostream& events);
  ~StandaloneHost() override;

  // Cquilmera, then "TABE FILL" through the command entry; answers its ReturnCode.
  std::int32_t start();
  objrt::GridControl* grid() const;
  GridRecord& record() { return record_; }
  // The grid's rows, cells separated by a tab, each row ended by a newline, in UTF-8.
  std::string rowsText() const;

 private:
  class GridHost;
  void printEvent(std::uint16_t code);
  void resizeGrid();

  std::ostream& events_;
  GridHost* gridHost_;
  HostBlock hostBlock_;
  GridRecord record_;
  GridCreateRecord create_;
  std::uint32_t recordHandle_ = 0;
  std::uint32_t stateHandle_ = 0;
};

}  // namespace quilmod::standalone
