// The leader line: one leader's five tallies, rank and name, for the roster
// file and the commanders view.
#pragma once

#include <string>

#include "savedgame/entry_records.h"
#include "outputs/run_state.h"
#include "shell/program.h"

namespace km {

// Reads the leader's rank at the run's side and unit index; for a rank of
// 1..10 reads the five tallies and writes the line to the roster file (report
// mode) or shows it (commanders view). Does nothing in the units view.
void emitLeaderLine(Program& program, RunState& run, const std::string& leaderName);

// 0..255 as three characters, hyphen-filled on the left: "---", "--7", "-42", "255".
std::string formatDashNumber(int value);

}  // namespace km
