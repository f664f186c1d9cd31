/*
 * Reads the real-time clock, converts it to local time and writes hours, minutes, seconds and
 * hundredths (nanoseconds divided by ten million, 0..99) as two digits each into an unterminated
 * eight-character array.
 */
#include "platform/modules/Clock.h"

#include <ctime>

namespace recfile {

std::array<char, 8> timeOfDay() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  const int parts[4] = {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
  std::array<char, 8> out{};
  for (int i = 0; i < 4; ++i) {
    out[2 * i] = static_cast<char>('0' + parts[i] / 10);
    out[2 * i + 1] = static_cast<char>('0' + parts[i] % 10);
  }
  return out;
}

}  // namespace recfile
