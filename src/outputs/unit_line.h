// The unit line: one unit's experience and morale, damage, status word, id
// and name, for the force report file and the units view.
#pragma once

#include <string>

#include "savedgame/entry_records.h"

namespace km {

// The line of a listed unit (status 1..13) of that name: experience and
// morale, damage, status word, id, name.
std::string formatUnitLine(const UnitRecord& unit, const std::string& unitName);

// "----", "--5-", "-42-", "-100-".
std::string formatDamageText(int damage);
// The id (unitIdBytes) filled with blanks to three characters: "A0 ", "A12".
// A number of 100 or more gives the four characters with no fill.
std::string formatUnitId(const UnitRecord& unit);
// " (70:65)" and blanks to 11 characters.
std::string formatExpMorBlock(int experience, int morale);

}  // namespace km
