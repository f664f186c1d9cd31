#pragma once
// Internal: screen bytes (host code page) to text for the terminal (UTF-8).
#include <string>
#include <string_view>

namespace recfile::detail {

// Each byte becomes one shown character: control characters '.', a byte without a
// character in the host code page '?' (platform/codepage says which), the rest its
// character.
std::string showable(std::string_view bytes);

}  // namespace recfile::detail
