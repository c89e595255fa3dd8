// The entry records through nlohmann-json.
#include "outputs/entry_json.h"

#include "outputs/report_words.h"
#include "runtime/screen/cp437.h"
#include "runtime/text/values.h"

namespace km {

std::string unitIdText(const UnitRecord& unit) {
  return cp437TextUtf8(unit.idLetter + digitsOf(unit.idNumber));
}

std::string statusText(int status) {
  std::string_view word = statusWords[status];
  std::size_t first = word.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(word.substr(first, word.find_last_not_of(' ') - first + 1));
}

Json unitRecordJson(const ListedUnit& unit, WithName withName) {
  const UnitRecord& f = unit.fields;
  JsonObject json(8);
  json.add("index", unit.index).add("id", unitIdText(f));
  if (withName == WithName::yes) json.add("name", cp437TextUtf8(unit.name));
  return json.add("experience", f.experience)
      .add("morale", f.morale)
      .add("damage", f.damage)
      .add("status", f.status)
      .add("status_text", statusText(f.status))
      .take();
}

Json leaderRecordJson(const ListedLeader& leader, WithName withName) {
  const LeaderRecord& f = leader.fields;
  JsonObject json(9);
  json.add("index", leader.index);
  if (withName == WithName::yes) json.add("name", cp437TextUtf8(leader.name));
  return json.add("rank", f.rank)
      .add("rank_text", std::string(rankAbbreviations[f.rank]))
      .add("inf", f.inf)
      .add("art", f.art)
      .add("amr", f.amr)
      .add("ral", f.ral)
      .add("kills", f.kills)
      .take();
}

}  // namespace km
