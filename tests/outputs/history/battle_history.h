// The campaign history of the four battles (support/campaign_battles.h),
// or of any saved games, for the tests of the history and its writers.
#pragma once

#include <string>
#include <vector>

#include "outputs/history/history_battles.h"
#include "savedgame/listed_entries.h"
#include "savedgame/side_layout.h"
#include "support/campaign_battles.h"

namespace km::test {

inline ListedEntries entriesOf(const std::string& bytes) {
  FileStart start{true, static_cast<long long>(bytes.size()), bytes};
  return readListedEntries(SavedGame{"SAVE007.DAT", ByteFile(start)});
}

// The saved games as snapshots of slot 7, or each of the slot slots[b],
// a day apart, titled "Battle 1", ... or titles[b], split into battles as
// a history is.
inline HistoryBattles historyOf(const std::vector<std::string>& games, const std::vector<int>& slots = {},
                                const std::vector<std::string>& titles = {}) {
  std::vector<SnapshotToTell> snapshots;
  for (size_t b = 0; b < games.size(); ++b) {
    int slot = slots.empty() ? 7 : slots[b];
    std::string day = std::to_string(20 + b);
    std::string stem = std::to_string(slot);
    stem = "SAVE" + std::string(3 - stem.size(), '0') + stem;
    snapshots.push_back({"202612" + day + "T100000Z_" + stem, slot, "2026-12-" + day + "T10:00:00Z",
                         titles.empty() ? "Battle " + std::to_string(b + 1) : titles[b], b + 1});
  }
  return HistoryBattles(std::move(snapshots),
                        [games](size_t s) { return std::optional(entriesOf(games[s])); });
}

}  // namespace km::test
