// The local time on POSIX systems (localtime_r and the TZ rules).
#include <ctime>

#include "runtime/text/clock_text.h"

namespace km {

std::string localTimeText(WallClock::time_point when) {
  std::time_t seconds = WallClock::to_time_t(when);
  std::tm parts{};
  if (!localtime_r(&seconds, &parts)) return "";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

}  // namespace km
