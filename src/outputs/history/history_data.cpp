// The history's JSON through nlohmann-json, a history at a time, its CSV by
// the rules of RFC 4180, a snapshot at a time.
#include "outputs/history/history_data.h"

#include "outputs/csv_text.h"
#include "outputs/entry_csv.h"
#include "outputs/entry_json.h"
#include "runtime/screen/cp437.h"

namespace km {

namespace {

// Each history's {"name", "timeline"} object, written one at a time.
template <typename Record>
void writeTimelines(std::ostream& out, const std::vector<EntryHistory>& histories, size_t snapshots,
                    Record record) {
  out << '[';
  for (size_t h = 0; h < histories.size(); ++h) {
    const EntryHistory& history = histories[h];
    Json timeline = Json::array();
    for (size_t s = 0; s < snapshots; ++s)
      timeline.push_back(history.isIn(s) ? record.json(record.entry(history, s)) : Json(nullptr));
    // Every step of the matching pairs entries of one name: the history has one.
    if (h > 0) out << ',';
    out << Json{{"name", cp437TextUtf8(record.entry(history, history.first()).name)},
                {"timeline", std::move(timeline)}}
               .dump();
  }
  out << ']';
}

// A battle's "snapshots" and "sides".
void writeBattleJson(std::ostream& out, std::optional<int> oneSlot, const CampaignHistory& history,
                     bool numbered) {
  out << "\"snapshots\":[";
  for (size_t s = 0; s < history.snapshots.size(); ++s) {
    const HistorySnapshot& snapshot = history.snapshots[s];
    JsonObject object(5);
    if (numbered) object.add("number", static_cast<int>(snapshot.number));
    object.add("snapshot", snapshot.name);
    if (!oneSlot) object.add("slot", snapshot.slot);
    object.add("recorded", snapshot.recorded).add("title", snapshot.title);
    out << (s > 0 ? "," : "") << object.take().dump();
  }
  out << "],\"sides\":[";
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
    const size_t snapshots = history.snapshots.size();
    out << (side > 1 ? "," : "") << "{\"side\":" << side;
    if (histories.forceStarts.size() > 1) out << ",\"force_starts\":" << Json(histories.forceStarts).dump();
    out << ",\"units\":";
    writeTimelines(out, histories.units, snapshots, Units{history, side});
    out << ",\"leaders\":";
    writeTimelines(out, histories.leaders, snapshots, Leaders{history, side});
    out << '}';
  }
  out << ']';
}

}  // namespace

void writeHistoryJson(std::ostream& out, const Edition& edition, std::optional<int> oneSlot,
                      HistoryBattles& battles) {
  out << "{\"edition\":" << Json(edition.optionName).dump();
  if (oneSlot)
    out << ",\"slot\":" << *oneSlot;
  else
    out << ",\"slots\":" << Json(battles.slots()).dump();
  const size_t count = battles.battleCount();
  if (count == 1) {
    out << ',';
    writeBattleJson(out, oneSlot, battles.battle(0), false);
    out << "}\n";
    return;
  }
  out << ",\"battles\":[";
  bool first = true;
  for (size_t b = 0; b < count; ++b) {
    CampaignHistory history = battles.battle(b);
    if (history.snapshots.empty()) continue;
    out << (first ? "" : ",") << "{\"battle\":" << b + 1;
    first = false;
    if (!oneSlot) out << ",\"slots\":" << Json(history.slots()).dump();
    out << ",\"title\":" << Json(history.snapshots.front().title).dump() << ',';
    writeBattleJson(out, oneSlot, history, true);
    out << '}';
  }
  out << "]}\n";
}

void writeHistoryCsv(std::ostream& out, std::optional<int> oneSlot, HistoryBattles& battles) {
  const size_t count = battles.battleCount();
  // The entries' own columns after the name and index they share.
  out << (count > 1 ? "battle," : "") << (oneSlot ? "snapshot," : "snapshot,slot,")
      << "recorded,side,kind,history,name,index," << csvColumns<ListedUnit>(FieldPart::record) << ","
      << csvColumns<ListedLeader>(FieldPart::record) << "\r\n";
  for (size_t b = 0; b < count; ++b) {
    CampaignHistory history = battles.battle(b);
    for (size_t s = 0; s < history.snapshots.size(); ++s) {
      const HistorySnapshot& snapshot = history.snapshots[s];
      // A snapshot's rows at a time.
      CsvText csv;
      auto start = [&](int side, const char* kind, size_t h) -> CsvText& {
        if (count > 1) csv.field(static_cast<int>(b + 1));
        csv.field(snapshot.name);
        if (!oneSlot) csv.field(snapshot.slot);
        return csv.field(snapshot.recorded).field(side).field(kind).field(static_cast<int>(h + 1));
      };
      for (int side = 1; side <= 2; ++side) {
        const SideHistory& histories = history.sides[side - 1];
        for (size_t h = 0; h < histories.units.size(); ++h) {
          if (!histories.units[h].isIn(s)) continue;
          const ListedUnit& unit = history.unit(side, histories.units[h], s);
          start(side, "unit", h).text(cp437TextUtf8(unit.name)).field(unit.index);
          writeCsvFields(csv, unit, FieldPart::record);
          writeEmptyCsvFields<ListedLeader>(csv, FieldPart::record);
          csv.endRow();
        }
        for (size_t h = 0; h < histories.leaders.size(); ++h) {
          if (!histories.leaders[h].isIn(s)) continue;
          const ListedLeader& leader = history.leader(side, histories.leaders[h], s);
          start(side, "leader", h).text(cp437TextUtf8(leader.name)).field(leader.index);
          writeEmptyCsvFields<ListedUnit>(csv, FieldPart::record);
          writeCsvFields(csv, leader, FieldPart::record);
          csv.endRow();
        }
      }
      out << csv.take();
    }
  }
}

}  // namespace km
