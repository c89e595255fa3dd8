// The comparison's JSON through nlohmann-json, keys in the order written.
#include "outputs/compare/comparison_json.h"

#include "outputs/compare/continuation.h"
#include "outputs/entry_json.h"
#include "runtime/screen/cp437.h"

namespace km {

namespace {

Json gameJson(const ComparedGame& game) {
  JsonObject object(4);
  object.add("slot", game.slot ? Json(*game.slot) : Json(nullptr)).add("file", game.file);
  if (game.snapshot) object.add("snapshot", *game.snapshot);
  return object.add("title", game.title ? Json(cp437TextUtf8(*game.title)) : Json(nullptr)).take();
}

Json record(const ListedUnit* unit) { return unit ? unitRecordJson(*unit, WithName::no) : Json(nullptr); }

Json record(const ListedLeader* leader) {
  return leader ? leaderRecordJson(*leader, WithName::no) : Json(nullptr);
}

template <typename Entry>
Json entriesJson(const std::vector<ComparedEntry<Entry>>& entries) {
  Json list = Json::array();
  list.get_ref<Json::array_t&>().reserve(entries.size());
  for (const ComparedEntry<Entry>& entry : entries)
    list.push_back(JsonObject(4)
                       .add("change", changeWord(entry.change))
                       .add("name", cp437TextUtf8(entry.either().name))
                       .add("before", record(entry.before))
                       .add("after", record(entry.after))
                       .take());
  return list;
}

}  // namespace

void writeComparisonJson(std::ostream& out, const std::string& editionName, const ComparedGame& before,
                         const ComparedGame& after, const GameComparison& comparison) {
  Json sides = Json::array();
  for (const SideComparison& side : comparison)
    sides.push_back(JsonObject(3)
                        .add("side", side.side)
                        .add("units", entriesJson(side.units))
                        .add("leaders", entriesJson(side.leaders))
                        .take());
  JsonObject document(6);
  document.add("edition", editionName).add("before", gameJson(before)).add("after", gameJson(after));
  if (Continuation continuation = continuationOf(before.entries, after.entries); !continuation.continues())
    document.add("continues", false).add("note", notContinuedWords(continuation));
  document.add("sides", std::move(sides));
  out << document.take().dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
}

}  // namespace km
