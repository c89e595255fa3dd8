// The history's JSON through nlohmann-json, its CSV by the rules of RFC 4180.
#include "outputs/history/history_data.h"

#include <nlohmann/json.hpp>

#include "outputs/report_words.h"
#include "runtime/screen/cp437.h"
#include "runtime/text/values.h"

namespace km {

namespace {

using Json = nlohmann::ordered_json;

std::string idText(const UnitRecord& unit) { return cp437TextUtf8(unit.idLetter + digitsOf(unit.idNumber)); }

std::string statusText(int status) {
  std::string_view word = statusWords[status];
  size_t first = word.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string()
                                         : std::string(word.substr(first, word.find_last_not_of(' ') - first + 1));
}

Json unitRecord(const ListedUnit& unit) {
  const UnitRecord& f = unit.fields;
  return Json{{"index", unit.index},  {"id", idText(f)},         {"experience", f.experience}, {"morale", f.morale},
              {"damage", f.damage}, {"status", f.status}, {"status_text", statusText(f.status)}};
}

Json leaderRecord(const ListedLeader& leader) {
  const LeaderRecord& f = leader.fields;
  return Json{{"index", leader.index}, {"rank", f.rank}, {"rank_text", std::string(rankAbbreviations[f.rank])},
              {"inf", f.inf},         {"art", f.art},   {"amr", f.amr},
              {"ral", f.ral},         {"kills", f.kills}};
}

template <typename Record>
Json timelines(const std::vector<EntryHistory>& histories, Record record) {
  Json list = Json::array();
  for (const EntryHistory& history : histories) {
    Json timeline = Json::array();
    std::string name;
    for (size_t s = 0; s < history.places.size(); ++s) {
      if (!history.places[s]) {
        timeline.push_back(nullptr);
        continue;
      }
      const auto& entry = record.entry(history, s);
      if (name.empty()) name = cp437TextUtf8(entry.name);
      timeline.push_back(record.json(entry));
    }
    list.push_back(Json{{"name", name}, {"timeline", std::move(timeline)}});
  }
  return list;
}

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

std::string csvRow(std::initializer_list<std::string> fields) {
  std::string row;
  const char* separator = "";
  for (const std::string& field : fields) {
    row += separator;
    row += csvField(field);
    separator = ",";
  }
  return row + "\r\n";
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
      Json json(const ListedUnit& unit) const { return unitRecord(unit); }
    };
    struct Leaders {
      const CampaignHistory& history;
      int side;
      const ListedLeader& entry(const EntryHistory& h, size_t s) const { return history.leader(side, h, s); }
      Json json(const ListedLeader& leader) const { return leaderRecord(leader); }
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
  std::string csv = csvRow({"snapshot", "recorded", "side", "kind", "history", "name", "index", "id", "experience",
                            "morale", "damage", "status", "status_text", "rank", "rank_text", "inf", "art", "amr",
                            "ral", "kills"});
  auto number = [](int value) { return std::to_string(value); };
  for (size_t s = 0; s < history.snapshots.size(); ++s) {
    const HistorySnapshot& snapshot = history.snapshots[s];
    for (int side = 1; side <= 2; ++side) {
      const SideHistory& histories = history.sides[side - 1];
      for (size_t h = 0; h < histories.units.size(); ++h) {
        if (!histories.units[h].places[s]) continue;
        const ListedUnit& unit = history.unit(side, histories.units[h], s);
        const UnitRecord& f = unit.fields;
        csv += csvRow({snapshot.name, snapshot.recorded, number(side), "unit", number(static_cast<int>(h + 1)),
                       cp437TextUtf8(unit.name), number(unit.index), idText(f), number(f.experience),
                       number(f.morale), number(f.damage), number(f.status), statusText(f.status), "", "", "", "",
                       "", "", ""});
      }
      for (size_t h = 0; h < histories.leaders.size(); ++h) {
        if (!histories.leaders[h].places[s]) continue;
        const ListedLeader& leader = history.leader(side, histories.leaders[h], s);
        const LeaderRecord& f = leader.fields;
        csv += csvRow({snapshot.name, snapshot.recorded, number(side), "leader", number(static_cast<int>(h + 1)),
                       cp437TextUtf8(leader.name), number(leader.index), "", "", "", "", "", "", number(f.rank),
                       std::string(rankAbbreviations[f.rank]), number(f.inf), number(f.art), number(f.amr),
                       number(f.ral), number(f.kills)});
      }
    }
  }
  return csv;
}

}  // namespace km
