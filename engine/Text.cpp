// The print-command format's text helpers: fields by column and the numbers in them.
#include "engine/Text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace engine {

std::string_view Field(std::string_view line, int col, int width) {
  // Example: Field("ABCDE", 4, 5) starts at index 3 and substr clips at the end, giving "DE".
  if (col < 1 || width <= 0) return {};
  const size_t start = static_cast<size_t>(col - 1);
  if (start >= line.size()) return {};
  return line.substr(start, static_cast<size_t>(width));
}

std::optional<double> ToNumber(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  if (b == e) return std::nullopt;
  // [+|-] digits [(.|,) digits], nothing else
  std::string number;
  size_t i = b;
  if (text[i] == '+' || text[i] == '-') {
    if (text[i] == '-') number.push_back('-');
    ++i;
  }
  int digits = 0;
  while (i < e && text[i] >= '0' && text[i] <= '9') {
    number.push_back(text[i++]);
    ++digits;
  }
  // A comma is accepted as the decimal separator and written as '.', the only separator from_chars
  // takes.
  if (i < e && (text[i] == '.' || text[i] == ',')) {
    number.push_back('.');
    ++i;
    while (i < e && text[i] >= '0' && text[i] <= '9') {
      number.push_back(text[i++]);
      ++digits;
    }
  }
  // digits counts both sides of the separator, so ".5" and "5." pass while "-", "." and "12a" give
  // none.
  if (digits == 0 || i != e) return std::nullopt;
  double value = 0;
  // "5." becomes "5.0" before conversion; a leading '+' was never copied, since from_chars rejects
  // it.
  if (number == "-" || number.back() == '.') number.push_back('0');
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
  return value;
}

std::optional<std::int16_t> ToInt16(std::string_view text) {
  const std::optional<double> v = ToNumber(text);
  // The half-unit margin lets values such as 32767.4 through; 32767.5 rounds to the even 32768 and
  // is then rejected by the second check.
  if (!v || *v < std::numeric_limits<std::int16_t>::min() - 0.5 || *v > std::numeric_limits<std::int16_t>::max() + 0.5)
    return std::nullopt;
  const int n = RoundHalfEven(*v);  // "2.0" is 2, "1.5" is 2
  if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  return static_cast<std::int16_t>(n);
}

int RoundHalfEven(double value) {
  // NaN and infinities give 0, and values past the int range are clamped to its ends.
  if (!std::isfinite(value)) return 0;
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  const double down = std::floor(value);
  const double rest = value - down;
  double r = down;
  // Example: 2.5 has floor 2, which is even, so it stays 2; -2.5 has floor -3, which is odd, so it
  // becomes -2.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0)) r = down + 1;
  return static_cast<int>(r);
}

}  // namespace engine
