// A campaign history for reading in an 80-column terminal, battle by
// battle: the snapshots (each with its slot, when the history is of
// several), then per side each unit's experience over the snapshots with
// the change from its first to its last and its status where it ended, and
// each leader's rank and kills over the snapshots; a side whose force was
// new in a battle has a table for each of its forces. When there are more
// snapshots than columns, the most recent are shown, and the heading says
// so. No line is wider than 80 columns.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "outputs/history/history_battles.h"

namespace km {

constexpr int historyTextWidth = 80;

// "3-5", "1, 4, 9": slots in ascending order, each run of them a range.
std::string slotsWords(std::vector<int> slots);

// oneSlot: the slot of a history of one slot; nothing for several slots.
// A history of one battle is its heading and the battle; of several, the
// heading, then each battle under a line of its own: "Battle 2 of 3: slot
// 7, snapshots 6 to 8: <its first snapshot's title>"; a heading too wide
// is wrapped, its title whole on a line of its own. Names and ids are
// shown byte for byte, one column each: with utf8 as their code page 437
// characters, otherwise as ASCII look-alikes.
void writeHistoryText(std::ostream& out, const std::string& editionLabel, std::optional<int> oneSlot,
                      HistoryBattles& battles, bool utf8);

// "snapshots 6 to 8", "snapshot 6", "3 snapshots from 2 to 402": the
// numbers of a battle's snapshots, run together where they follow on.
std::string snapshotsWords(const CampaignHistory& history);
// "Battle 2 of 3: slot 7, snapshots 6 to 8": battle b (from 0) of count.
std::string battleWords(std::size_t b, std::size_t count, const CampaignHistory& history);

}  // namespace km
