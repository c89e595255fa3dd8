// The campaign history of the four battles (support/campaign_battles.h),
// for the tests of the history and its writers.
#pragma once

#include <string>
#include <vector>

#include "outputs/history/campaign_history.h"
#include "savedgame/listed_entries.h"
#include "savedgame/side_layout.h"
#include "support/campaign_battles.h"

namespace km::test {

// The battles as snapshots of slot 7, or each of the slot slots[b].
inline CampaignHistory historyOf(const std::vector<std::string>& battles,
                                 const std::vector<int>& slots = {}) {
  std::vector<HistorySnapshot> snapshots;
  for (size_t b = 0; b < battles.size(); ++b) {
    FileStart start{true, static_cast<long long>(battles[b].size()), battles[b]};
    int slot = slots.empty() ? 7 : slots[b];
    std::string name = "2026122" + std::to_string(b) + "T100000Z_SAVE00" + std::to_string(slot);
    snapshots.push_back({name, slot, "2026-12-2" + std::to_string(b) + "T10:00:00Z",
                         "Battle " + std::to_string(b + 1),
                         readListedEntries(SavedGame{"SAVE007.DAT", ByteFile(start)})});
  }
  return buildHistory(std::move(snapshots));
}

}  // namespace km::test
