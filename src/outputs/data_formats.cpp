// JSON through nlohmann-json; CSV by the few rules of RFC 4180.
#include "outputs/data_formats.h"

#include "outputs/csv_text.h"
#include "outputs/entry_csv.h"
#include "outputs/entry_json.h"
#include "runtime/screen/cp437.h"
#include "savedgame/entry_fields.h"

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
    for (const ListedLeader& leader : listed.leaders)
      leaders.push_back(leaderRecordJson(leader, WithName::yes));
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

namespace {

template <typename Entry>
std::string entriesCsv(const SlotData& data, std::vector<Entry> ListedSide::*entries) {
  CsvText csv(("side," + csvColumns<Entry>()).c_str());
  for (int side = 1; side <= 2; ++side)
    for (const Entry& entry : data.sides[side - 1].*entries) {
      csv.field(side);
      writeCsvFields(csv, entry);
      csv.endRow();
    }
  return csv.take();
}

}  // namespace

std::string unitsCsv(const SlotData& data) { return entriesCsv(data, &ListedSide::units); }

std::string leadersCsv(const SlotData& data) { return entriesCsv(data, &ListedSide::leaders); }

}  // namespace km
