// The leader line: one leader's five tallies, rank and name, for the roster
// file and the commanders view.
#pragma once

#include <string>

#include "savedgame/entry_records.h"

namespace km {

// The line of a listed leader (rank 1..10) of that name: the five tallies,
// the rank's abbreviation, the name.
std::string formatLeaderLine(const LeaderRecord& leader, const std::string& leaderName);

// 0..255 as three characters, hyphen-filled on the left: "---", "--7", "-42", "255".
std::string formatDashNumber(int value);

}  // namespace km
