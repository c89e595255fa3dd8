// A campaign history as data: one JSON document (RFC 8259) with a timeline
// per history, and a long CSV table (RFC 4180, CR LF) of one row per entry
// per snapshot it is listed in, for a spreadsheet to pivot. Texts in UTF-8,
// every byte of a name or id its code page 437 character, numbers as the
// saved games hold them.
//
// Both are written as they are made, a battle at a time and in it a
// history at a time, so that no more than one history's part of the
// document is held beside the battle's snapshots.
#pragma once

#include <optional>
#include <ostream>

#include "outputs/history/history_battles.h"
#include "savedgame/edition.h"

namespace km {

// oneSlot: the slot, when the history is of one slot; the document names it
// once. Nothing for a history of several slots: then each snapshot names
// its own.
//
// Of one battle: {"edition": ..., "slot": 7, "snapshots": [{"snapshot",
// "recorded", "title"}, ...], "sides": [{"side": 1, "units": [{"name",
// "timeline": [null, {record}, ...]}, ...], "leaders": [...]}, {"side": 2,
// ...}]}: one timeline element a snapshot, null where the entry is not in
// it; the records are those of the report's JSON without the name. Of
// several slots: "slots": [3, 4, 5] (those the snapshots are of) in place
// of "slot", and each snapshot {"snapshot", "slot", "recorded", "title"}.
// A side whose force was new in the battle has "force_starts": [0, 4], the
// timeline positions each of its forces starts at.
//
// Of several battles: {"edition": ..., "slot" or "slots": ..., "battles":
// [{"battle": 1, "slots": [...] (of several slots), "title": its first
// snapshot's, "snapshots": [...], "sides": [...]}, ...]}, each snapshot
// with its "number" in the whole history first.
void writeHistoryJson(std::ostream& out, const Edition& edition, std::optional<int> oneSlot,
                      HistoryBattles& battles);

// snapshot,recorded,side,kind,history,name,index,id,experience,morale,
// damage,status,status_text,rank,rank_text,inf,art,amr,ral,kills: rows in
// snapshot order, then side, units before leaders, then history number
// (the JSON's order, from 1 for each side and kind); the other kind's
// columns empty. Of several slots, a column slot after snapshot. Of several
// battles, a column battle first, and the rows battle by battle.
void writeHistoryCsv(std::ostream& out, std::optional<int> oneSlot, HistoryBattles& battles);

}  // namespace km
