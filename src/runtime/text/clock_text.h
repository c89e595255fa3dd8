// Points in time as the texts the journal and its messages use: UTC in a
// compact form for names ("20261225T103107Z"), UTC in ISO 8601
// ("2026-12-25T10:31:07Z") for data, and the local time for people.
#pragma once

#include <chrono>
#include <string>

namespace km {

using WallClock = std::chrono::system_clock;

// "20261225T103107Z": sorts as the times do, and is a valid file name everywhere.
std::string compactUtcText(WallClock::time_point when);
// "2026-12-25T10:31:07Z".
std::string isoUtcText(WallClock::time_point when);
// Whether text is a time in isoUtcText's very form, "YYYY-MM-DDTHH:MM:SSZ"
// (month 01-12, day 01-31, hour 00-23, minute 00-59, second 00-60), and
// nothing else: no other separators, no fraction, no offset.
bool isIsoUtcText(const std::string& text);
// The time nanoseconds after 1970-01-01 00:00 UTC.
WallClock::time_point timeOfUnixNs(long long nanoseconds);
// "2026-12-25 11:31:07" in the local time zone (local_time_posix.cpp,
// local_time_windows.cpp).
std::string localTimeText(WallClock::time_point when);

}  // namespace km
