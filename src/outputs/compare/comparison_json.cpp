// The comparison's JSON through nlohmann-json, keys in the order written.
#include "outputs/compare/comparison_json.h"

#include <nlohmann/json.hpp>

#include "runtime/screen/cp437.h"
#include "runtime/text/values.h"

namespace km {

namespace {

using Json = nlohmann::ordered_json;

Json gameJson(const ComparedGame& game) {
  Json json = Json::object();
  json["slot"] = game.slot ? Json(*game.slot) : Json(nullptr);
  json["file"] = game.file;
  json["title"] = game.title ? Json(cp437TextUtf8(*game.title)) : Json(nullptr);
  return json;
}

Json unitRecord(const EntryWords& words, const ListedUnit* unit) {
  if (!unit) return nullptr;
  const UnitRecord& f = unit->fields;
  Json json = Json::object();
  json["index"] = unit->index;
  json["id"] = cp437TextUtf8(f.idLetter + digitsOf(f.idNumber));
  json["experience"] = f.experience;
  json["morale"] = f.morale;
  json["damage"] = f.damage;
  json["status"] = f.status;
  json["status_text"] = words.statusText(f.status);
  return json;
}

Json leaderRecord(const EntryWords& words, const ListedLeader* leader) {
  if (!leader) return nullptr;
  const LeaderRecord& f = leader->fields;
  Json json = Json::object();
  json["index"] = leader->index;
  json["rank"] = f.rank;
  json["rank_text"] = words.rankAbbreviations[f.rank];
  json["inf"] = f.inf;
  json["art"] = f.art;
  json["amr"] = f.amr;
  json["ral"] = f.ral;
  json["kills"] = f.kills;
  return json;
}

template <typename Entry, typename Record>
Json entriesJson(const EntryWords& words, const std::vector<ComparedEntry<Entry>>& entries,
                 Record record) {
  Json list = Json::array();
  for (const ComparedEntry<Entry>& entry : entries) {
    Json json = Json::object();
    json["change"] = changeWord(entry.change);
    json["name"] = cp437TextUtf8(entry.either().name);
    json["before"] = record(words, entry.before);
    json["after"] = record(words, entry.after);
    list.push_back(std::move(json));
  }
  return list;
}

}  // namespace

void writeComparisonJson(std::ostream& out, const std::string& editionName,
                         const EntryWords& words, const ComparedGame& before,
                         const ComparedGame& after, const GameComparison& comparison) {
  Json sides = Json::array();
  for (const SideComparison& side : comparison) {
    Json json = Json::object();
    json["side"] = side.side;
    json["units"] = entriesJson(words, side.units, unitRecord);
    json["leaders"] = entriesJson(words, side.leaders, leaderRecord);
    sides.push_back(std::move(json));
  }
  Json document = Json::object();
  document["edition"] = editionName;
  document["before"] = gameJson(before);
  document["after"] = gameJson(after);
  document["sides"] = std::move(sides);
  out << document.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
}

}  // namespace km
