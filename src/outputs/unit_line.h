// The unit line: one unit's experience and morale, damage, status word, id
// and name, for the force report file and the units view.
#pragma once

#include <string>

#include "savedgame/entry_records.h"
#include "outputs/run_state.h"
#include "shell/program.h"

namespace km {

// Reads the unit's status at the run's side and unit index; for a status of
// 1..13 reads its other fields and writes the line to the force report file
// (report mode) or shows it (units view). Does nothing in the commanders view.
void emitUnitLine(Program& program, RunState& run, const std::string& unitName);

// "----", "--5-", "-42-", "-100-".
std::string formatDamageText(int damage);
// Letter and number filled with blanks to three characters: "A0 ", "A12".
// A number of 100 or more gives the four characters with no fill.
std::string formatUnitId(const std::string& letter, int idNumber);
// " (70:65)" and blanks to 11 characters.
std::string formatExpMorBlock(int experience, int morale);

}  // namespace km
