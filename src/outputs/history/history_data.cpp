// The history's JSON through nlohmann-json, its CSV by the rules of RFC 4180.
#include "outputs/history/history_data.h"

#include "outputs/csv_text.h"
#include "outputs/entry_json.h"
#include "outputs/report_words.h"
#include "runtime/screen/cp437.h"

namespace km {

namespace {

template <typename Record>
Json timelines(const std::vector<EntryHistory>& histories, Record record) {
  Json list = Json::array();
  for (const EntryHistory& history : histories) {
    Json timeline = Json::array();
    for (size_t s = 0; s < history.places.size(); ++s)
      timeline.push_back(history.places[s] ? record.json(record.entry(history, s)) : Json(nullptr));
    // Every step of the matching pairs entries of one name: the history has one.
    list.push_back(Json{{"name", cp437TextUtf8(record.entry(history, history.first()).name)},
                        {"timeline", std::move(timeline)}});
  }
  return list;
}

}  // namespace

std::string historyJson(const Edition& edition, int slot, const CampaignHistory& history) {
  Json snapshots = Json::array();
  for (const HistorySnapshot& snapshot : history.snapshots)
    snapshots.push_back(Json{{"snapshot", snapshot.name}, {"recorded", snapshot.recorded}, {"title", snapshot.title}});
  Json sides = Json::array();
  for (int side = 1; side <= 2; ++side) {
    struct Units {
      const CampaignHistory& history;
      int side;
      const ListedUnit& entry(const EntryHistory& h, size_t s) const { return history.unit(side, h, s); }
      Json json(const ListedUnit& unit) const { return unitRecordJson(unit, WithName::no); }
    };
    struct Leaders {
      const CampaignHistory& history;
      int side;
      const ListedLeader& entry(const EntryHistory& h, size_t s) const { return history.leader(side, h, s); }
      Json json(const ListedLeader& leader) const { return leaderRecordJson(leader, WithName::no); }
    };
    const SideHistory& histories = history.sides[side - 1];
    sides.push_back(Json{{"side", side},
                         {"units", timelines(histories.units, Units{history, side})},
                         {"leaders", timelines(histories.leaders, Leaders{history, side})}});
  }
  Json document{{"edition", edition.optionName}, {"slot", slot}, {"snapshots", std::move(snapshots)},
                {"sides", std::move(sides)}};
  return document.dump() + "\n";
}

std::string historyCsv(const CampaignHistory& history) {
  CsvText csv(
      "snapshot,recorded,side,kind,history,name,index,id,experience,morale,damage,status,status_text,rank,"
      "rank_text,inf,art,amr,ral,kills");
  for (size_t s = 0; s < history.snapshots.size(); ++s) {
    const HistorySnapshot& snapshot = history.snapshots[s];
    for (int side = 1; side <= 2; ++side) {
      const SideHistory& histories = history.sides[side - 1];
      for (size_t h = 0; h < histories.units.size(); ++h) {
        if (!histories.units[h].places[s]) continue;
        const ListedUnit& unit = history.unit(side, histories.units[h], s);
        const UnitRecord& f = unit.fields;
        csv.field(snapshot.name).field(snapshot.recorded).field(side).field("unit").field(static_cast<int>(h + 1));
        csv.text(cp437TextUtf8(unit.name)).field(unit.index).field(unitIdText(f)).field(f.experience);
        csv.field(f.morale).field(f.damage).field(f.status).field(statusText(f.status));
        for (int empty = 0; empty < 7; ++empty) csv.field("");
        csv.endRow();
      }
      for (size_t h = 0; h < histories.leaders.size(); ++h) {
        if (!histories.leaders[h].places[s]) continue;
        const ListedLeader& leader = history.leader(side, histories.leaders[h], s);
        const LeaderRecord& f = leader.fields;
        csv.field(snapshot.name).field(snapshot.recorded).field(side).field("leader").field(static_cast<int>(h + 1));
        csv.text(cp437TextUtf8(leader.name)).field(leader.index);
        for (int empty = 0; empty < 6; ++empty) csv.field("");
        csv.field(f.rank).field(std::string(rankAbbreviations[f.rank])).field(f.inf).field(f.art).field(f.amr);
        csv.field(f.ral).field(f.kills).endRow();
      }
    }
  }
  return csv.take();
}

}  // namespace km
