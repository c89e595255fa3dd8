// The numeric fields of one unit entry and one leader entry, read from a
// saved game in the order the report reads them. The force report, the
// views and the data files (JSON, CSV) all read entries through these two.
#pragma once

#include <optional>
#include <string>

#include "savedgame/side_layout.h"

namespace km {

// A unit entry that has a line in the force report.
struct UnitRecord {
  int status = 0;        // 1..13
  std::string idLetter;  // the letter as shown, one byte (formatIdLetter)
  int idNumber = 0;
  int damage = 0;
  int experience = 0;
  int morale = 0;
  bool operator==(const UnitRecord&) const = default;
};

// The id's bytes as the report forms them, letter and number's digits with
// no fill: "A0", "C12".
std::string unitIdBytes(const UnitRecord& unit);

// A leader entry that has a line in the roster.
struct LeaderRecord {
  int rank = 0;  // 1..10
  int inf = 0;
  int art = 0;
  int amr = 0;
  int ral = 0;
  int kills = 0;
  bool operator==(const LeaderRecord&) const = default;
};

// Reads the status of unit entry `index` of the side; nothing, with no other
// field read, for a status outside 1..13. Otherwise reads the id letter (and
// forms it), the id number, damage, experience and morale, in that order. A
// field beyond the end of the file or an id letter beyond code 255 is
// run-time error 5.
std::optional<UnitRecord> readUnitRecord(const SavedGame& game, const SideLayout& layout, int index);

// Reads the rank of leader entry `index`; nothing, with no other field read,
// for a rank outside 1..10. Otherwise reads inf, art, amr, ral and kills.
std::optional<LeaderRecord> readLeaderRecord(const SavedGame& game, const SideLayout& layout, int index);

// The character with code 64 + idLetter - letterBias; a code above 255 is
// run-time error 5.
std::string formatIdLetter(int idLetter, int letterBias);

}  // namespace km
