// UTC texts, from the calendar of <chrono> (no time-zone data needed).
#include "runtime/text/clock_text.h"

#include <cstdio>
#include <string_view>

namespace km {

namespace {

struct UtcParts {
  int year, month, day, hour, minute, second;
};

UtcParts utcParts(WallClock::time_point when) {
  using namespace std::chrono;
  auto seconds = floor<std::chrono::seconds>(when);
  auto day = floor<days>(seconds);
  year_month_day date{day};
  hh_mm_ss time{seconds - day};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count())};
}

}  // namespace

std::string compactUtcText(WallClock::time_point when) {
  UtcParts t = utcParts(when);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

std::string isoUtcText(WallClock::time_point when) {
  UtcParts t = utcParts(when);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

bool isIsoUtcText(const std::string& text) {
  constexpr std::string_view form = "0000-00-00T00:00:00Z";
  if (text.size() != form.size()) return false;
  for (size_t i = 0; i < form.size(); ++i) {
    bool digitWanted = form[i] == '0';
    if (digitWanted ? (text[i] < '0' || text[i] > '9') : text[i] != form[i]) return false;
  }
  auto number = [&](size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  int month = number(5), day = number(8), hour = number(11), minute = number(14), second = number(17);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 && second <= 60;
}

WallClock::time_point timeOfUnixNs(long long nanoseconds) {
  return WallClock::time_point(
      std::chrono::duration_cast<WallClock::duration>(std::chrono::nanoseconds(nanoseconds)));
}

}  // namespace km
