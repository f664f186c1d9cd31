#pragma once
// The saved control state of a grid and the registry of control classes.
//
// A saved state is JSON text (UTF-8):
//   {"columns": [{"name": "codi", "heading": "Codice", "width": 80}, ...],
//    "selectionType": 1}
// "name" is required (the name the column set looks up, stored in the host code
// page); "heading" defaults to the name, "width" (pixels, 0-10000, rounded to a whole pixel) to 100;
// "selectionType" is 0 (cells), 1 (one row, the default) or 2 (several rows).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

namespace objrt {

// Selection types of the row set.
enum SelectType : int { SelectCells = 0, SelectOneRow = 1, SelectRows = 2 };

struct ColumnInfo {
  std::string name;  // host code page
  QString heading;
  int width = 100;
};

struct ControlState {
  std::vector<ColumnInfo> columns;
  int selectionType = 1;
};

// The state in `bytes`; empty, with the reason in `error`, when it cannot be read.
std::optional<ControlState> ReadControlState(std::string_view bytes, std::string& error);
std::string WriteControlState(const ControlState& state);

// The class that a grid made by name is: "objrt.grid" (no columns) is always there.
inline constexpr const char* kGridClassName = "objrt.grid";
void RegisterControlClass(std::string_view name, ControlState state);
// The state of the class named `name` (trailing blanks and NULs ignored, case ignored).
std::optional<ControlState> FindControlClass(std::string_view name);

// Host code page bytes to and from UTF-8 text (QUINTREL_CODEPAGE, Windows-1252 by
// default); a character the code page lacks becomes '?'.
QString HostToQString(std::string_view bytes);
std::string QStringToHost(const QString& text);
// The host code page byte of a character; 0 when the code page has none.
int HostByteOf(char32_t character);

}  // namespace objrt
