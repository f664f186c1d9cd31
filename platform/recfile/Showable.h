#pragma once
// Internal: screen bytes (host code page) to text for the terminal (UTF-8).
#include <string>
#include <string_view>

namespace recfile::detail {

// Each byte becomes one shown character: control characters '.', bytes the code
// page does not define '?', the rest converted from QUINTREL_CODEPAGE (default
// Windows-1252) to UTF-8.
std::string showable(std::string_view bytes);

}  // namespace recfile::detail
