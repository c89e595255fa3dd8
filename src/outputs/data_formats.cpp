// JSON through nlohmann-json; CSV by the few rules of RFC 4180.
#include "outputs/data_formats.h"

#include "outputs/csv_text.h"
#include "outputs/entry_json.h"
#include "outputs/report_words.h"
#include "runtime/screen/cp437.h"
#include "runtime/text/values.h"

namespace km {

std::string slotReportJson(const SlotData& data) {
  Json sides = Json::array();
  for (int side = 1; side <= 2; ++side) {
    const ListedSide& listed = data.sides[side - 1];
    Json units = Json::array();
    units.get_ref<Json::array_t&>().reserve(listed.units.size());
    for (const ListedUnit& unit : listed.units) units.push_back(unitRecordJson(unit, WithName::yes));
    Json leaders = Json::array();
    leaders.get_ref<Json::array_t&>().reserve(listed.leaders.size());
    for (const ListedLeader& leader : listed.leaders) leaders.push_back(leaderRecordJson(leader, WithName::yes));
    sides.push_back(JsonObject(3)
                        .add("side", side)
                        .add("units", std::move(units))
                        .add("leaders", std::move(leaders))
                        .take());
  }
  return JsonObject(4)
      .add("slot", data.slot)
      .add("title", cp437TextUtf8(data.title))
      .add("file", data.file)
      .add("sides", std::move(sides))
      .take()
      .dump();
}

std::string slotListingJson(int slot, const std::string& title) {
  return JsonObject(2).add("slot", slot).add("title", cp437TextUtf8(title)).take().dump();
}

JsonSlotList::JsonSlotList(std::ostream& out, const Edition& edition) : out_(out) {
  // The document with an empty list, cut before its closing "]}".
  std::string start = Json{{"edition", edition.optionName}, {"slots", Json::array()}}.dump();
  out_ << start.substr(0, start.size() - 2) << "\n";
}

void JsonSlotList::add(const std::string& slotJson) {
  if (!empty_) out_ << ",\n";
  out_ << slotJson;
  empty_ = false;
}

void JsonSlotList::finish() { out_ << (empty_ ? "" : "\n") << "]}\n"; }

std::string unitsCsv(const SlotData& data) {
  CsvText csv("side,index,id,name,experience,morale,damage,status,status_text");
  for (int side = 1; side <= 2; ++side)
    for (const ListedUnit& unit : data.sides[side - 1].units) {
      const UnitRecord& f = unit.fields;
      csv.field(side).field(unit.index).field(unitIdText(f)).text(cp437TextUtf8(unit.name));
      csv.field(f.experience).field(f.morale).field(f.damage).field(f.status);
      csv.field(statusText(f.status)).endRow();
    }
  return csv.take();
}

std::string leadersCsv(const SlotData& data) {
  CsvText csv("side,index,name,rank,rank_text,inf,art,amr,ral,kills");
  for (int side = 1; side <= 2; ++side)
    for (const ListedLeader& leader : data.sides[side - 1].leaders) {
      const LeaderRecord& f = leader.fields;
      csv.field(side).field(leader.index).text(cp437TextUtf8(leader.name)).field(f.rank);
      csv.field(std::string(rankAbbreviations[f.rank])).field(f.inf).field(f.art).field(f.amr);
      csv.field(f.ral).field(f.kills).endRow();
    }
  return csv.take();
}

}  // namespace km
