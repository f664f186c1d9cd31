#pragma once
// Text helpers of the print-command format: fields cut from a line by column, and the
// numbers those fields hold. Used by the loader, the drawers and the windows' boxes.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Columns col .. col+width-1 (1-based) of a line: what is present of them.
std::string_view Field(std::string_view line, int col, int width);

// A decimal number with blanks before or after it ("  12", "7  ", "-3.5", "2,25"); none
// when blank or not a number.
std::optional<double> ToNumber(std::string_view text);

// A number (as ToNumber) rounded to a whole one, a half to the even neighbour, that fits
// 16 bits.
std::optional<std::int16_t> ToInt16(std::string_view text);

// Nearest whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double value);

}  // namespace engine
