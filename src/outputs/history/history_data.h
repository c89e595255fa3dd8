// A slot's campaign history as data: one JSON document (RFC 8259) with a
// timeline per history, and a long CSV table (RFC 4180, CR LF) of one row
// per entry per snapshot it is listed in, for a spreadsheet to pivot. Texts
// in UTF-8, every byte of a name or id its code page 437 character, numbers
// as the saved games hold them.
#pragma once

#include <string>

#include "outputs/history/campaign_history.h"
#include "savedgame/edition.h"

namespace km {

// {"edition": ..., "slot": 7, "snapshots": [{"snapshot", "recorded",
// "title"}, ...], "sides": [{"side": 1, "units": [{"name", "timeline":
// [null, {record}, ...]}, ...], "leaders": [...]}, {"side": 2, ...}]}: one
// timeline element a snapshot, null where the entry is not in it; the
// records are those of the report's JSON without the name.
std::string historyJson(const Edition& edition, int slot, const CampaignHistory& history);

// snapshot,recorded,side,kind,history,name,index,id,experience,morale,
// damage,status,status_text,rank,rank_text,inf,art,amr,ral,kills: rows in
// snapshot order, then side, units before leaders, then history number
// (the JSON's order, from 1 for each side and kind); the other kind's
// columns empty.
std::string historyCsv(const CampaignHistory& history);

}  // namespace km
