// The local time on Windows (localtime_s and the system's time zone).
#include <ctime>

#include "runtime/text/clock_text.h"

namespace km {

std::string localTimeText(WallClock::time_point when) {
  std::time_t seconds = WallClock::to_time_t(when);
  std::tm parts{};
  if (localtime_s(&parts, &seconds) != 0) return "";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

}  // namespace km
