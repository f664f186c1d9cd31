#pragma once
// Time of day as eight digits HHMMSShh (hundredths of a second), local time.
#include <array>

namespace recfile {

std::array<char, 8> timeOfDay();

}  // namespace recfile
