// JSON through nlohmann-json; CSV by the few rules of RFC 4180.
#include "outputs/data_formats.h"

#include <nlohmann/json.hpp>

#include "outputs/report_words.h"
#include "runtime/screen/cp437.h"
#include "runtime/text/values.h"

namespace km {

namespace {

using Json = nlohmann::ordered_json;  // keys in the order written

// The report's id: the letter and the number's digits, without the fill.
std::string unitIdText(const UnitRecord& unit) {
  return cp437TextUtf8(unit.idLetter + digitsOf(unit.idNumber));
}

std::string withoutSurroundingBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string statusText(int status) {
  return withoutSurroundingBlanks(std::string(statusWords[status]));
}

// An object whose members are added in order, with no copies: the reports
// hold tens of thousands of these.
class JsonObject {
 public:
  explicit JsonObject(size_t members) : json_(Json::value_t::object) {
    json_.get_ref<Json::object_t&>().reserve(members);
  }
  template <typename Value>
  JsonObject& add(const char* key, Value&& value) {
    json_.get_ref<Json::object_t&>().emplace_back(key, std::forward<Value>(value));
    return *this;
  }
  Json take() { return std::move(json_); }

 private:
  Json json_;
};

Json unitJson(const ListedUnit& unit) {
  const UnitRecord& f = unit.fields;
  return JsonObject(8)
      .add("index", unit.index)
      .add("id", unitIdText(f))
      .add("name", cp437TextUtf8(unit.name))
      .add("experience", f.experience)
      .add("morale", f.morale)
      .add("damage", f.damage)
      .add("status", f.status)
      .add("status_text", statusText(f.status))
      .take();
}

Json leaderJson(const ListedLeader& leader) {
  const LeaderRecord& f = leader.fields;
  return JsonObject(9)
      .add("index", leader.index)
      .add("name", cp437TextUtf8(leader.name))
      .add("rank", f.rank)
      .add("rank_text", std::string(rankAbbreviations[f.rank]))
      .add("inf", f.inf)
      .add("art", f.art)
      .add("amr", f.amr)
      .add("ral", f.ral)
      .add("kills", f.kills)
      .take();
}

// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote,
// CR or LF.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

class CsvText {
 public:
  explicit CsvText(const char* header) : text_(std::string(header) + "\r\n") {}
  CsvText& field(const std::string& text) {
    separate();
    text_ += csvField(text);
    return *this;
  }
  CsvText& field(int number) {
    separate();
    text_ += std::to_string(number);
    return *this;
  }
  void endRow() {
    text_ += "\r\n";
    rowStarted_ = false;
  }
  std::string take() { return std::move(text_); }

 private:
  void separate() {
    if (rowStarted_) text_ += ',';
    rowStarted_ = true;
  }
  std::string text_;
  bool rowStarted_ = false;
};

}  // namespace

std::string slotReportJson(const SlotData& data) {
  Json sides = Json::array();
  for (int side = 1; side <= 2; ++side) {
    const ListedSide& listed = data.sides[side - 1];
    Json units = Json::array();
    units.get_ref<Json::array_t&>().reserve(listed.units.size());
    for (const ListedUnit& unit : listed.units) units.push_back(unitJson(unit));
    Json leaders = Json::array();
    leaders.get_ref<Json::array_t&>().reserve(listed.leaders.size());
    for (const ListedLeader& leader : listed.leaders) leaders.push_back(leaderJson(leader));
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
      csv.field(side).field(unit.index).field(unitIdText(f)).field(cp437TextUtf8(unit.name));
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
      csv.field(side).field(leader.index).field(cp437TextUtf8(leader.name)).field(f.rank);
      csv.field(std::string(rankAbbreviations[f.rank])).field(f.inf).field(f.art).field(f.amr);
      csv.field(f.ral).field(f.kills).endRow();
    }
  return csv.take();
}

}  // namespace km
