// Two saved games for the tests of the comparison's writers, read as the
// comparison reads them: slot 7 before a battle and a copy of it after.
#pragma once

#include <optional>
#include <string>

#include "outputs/compare/comparison.h"
#include "savedgame/listed_entries.h"
#include "savedgame/side_layout.h"
#include "support/saved_game_writer.h"

namespace km::test {

inline ComparedGame comparedGame(const SavedGameWriter& writer, std::optional<int> slot,
                                 const std::string& file, std::optional<std::string> title) {
  FileStart start;
  start.exists = true;
  start.bytes = writer.bytes();
  start.length = static_cast<long long>(start.bytes.size());
  return {slot, file, std::move(title), readListedEntries(SavedGame{file, ByteFile(start)})};
}

// Slot 7 (the awkward names, titled "Café ☻ at Ortona" in code page 437)
// before, and the file backup/SAVE007.DAT after the battle: Pz IVG knocked
// out, Smith, J. gone, a StuG IIIG new, Kessler promoted with two kills.
// The comparison points into the games: not to be copied.
struct BattlePair {
  static SavedGameWriter afterBattle() {
    SavedGameWriter after = awkwardNames();
    after.setUnit(1, 1, {"Pz IVG", 10, 1, 0, 3, 71, 60});
    after.setUnit(1, 2, {"", 0});
    after.setUnit(1, 50, {"StuG IIIG", 1, 9, 4, 0, 40, 66});
    after.setLeader(1, 1, {"Kessler", 8, 53, 77, 62, 62, 6});
    return after;
  }

  BattlePair() = default;
  BattlePair(const BattlePair&) = delete;
  BattlePair& operator=(const BattlePair&) = delete;

  ComparedGame before = comparedGame(awkwardNames(), 7, "SAVE007.DAT", "Caf\x82 \x02 at Ortona");
  ComparedGame after = comparedGame(afterBattle(), std::nullopt, "backup/SAVE007.DAT", std::nullopt);
  GameComparison comparison = compareGames(before, after);
};

}  // namespace km::test
