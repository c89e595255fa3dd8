// What frames and paces the lists of a report run: the column headers (rule
// lines in a report file, the top row of a cleared screen in a view), the
// screen pager of twenty lines a page, and the page pause where Esc or Q
// stops the run.
#pragma once

#include <string>

#include "outputs/run_state.h"
#include "shell/program.h"

namespace km {

enum class ListKind { leaders, units };

inline constexpr int linesPerPage = 20;
// The rule above and below a header in a report file.
inline const std::string headerRule(47, '-');
inline const std::string leaderHeaderText = " Inf Art Amr Ral Kills     Leader";
inline const std::string unitHeaderText = " exp:mor   dmge stat  id   units";

// Report mode: rule, header, rule into the roster (force report) file.
// Units view (commanders view): nothing. Otherwise: clears the screen and
// draws the header row, 80 characters in yellow on magenta.
void emitLeaderHeader(Program& program, RunState& run);
void emitUnitHeader(Program& program, RunState& run);

// Shows one list line, starting a fresh page with its header when none is
// open and pausing after the twentieth line of a page (pageLineCount).
void showListLine(Program& program, RunState& run, const std::string& line, ListKind list);

// Writes "press ANY key to continue" at the cursor and waits for one key. Esc,
// "q" or "Q" stop the run: unit index 100, side 2, reportMode 99. Leaves a
// single blank in lastKey, so the key is never taken as a command.
void pagePause(Program& program, RunState& run);

}  // namespace km
