// The JSON record of one listed unit and one leader, the same in every
// document that carries entries (the report's data, the comparison): texts
// in UTF-8, every byte its code page 437 character, numbers as read.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "savedgame/listed_entries.h"

namespace km {

using Json = nlohmann::ordered_json;  // keys in the order written

// An object whose members are added in order, with no copies: the reports
// hold tens of thousands of these.
class JsonObject {
 public:
  explicit JsonObject(std::size_t members) : json_(Json::value_t::object) {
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

// Whether a record holds the entry's name (the comparison gives it once,
// beside the two records).
enum class WithName { yes, no };

// The fields of unitFields and leaderFields, in their order:
// {"index", "id", "name", "experience", "morale", "damage", "status",
// "status_text"}
Json unitRecordJson(const ListedUnit& unit, WithName withName);
// {"index", "name", "rank", "rank_text", "inf", "art", "amr", "ral", "kills"}
Json leaderRecordJson(const ListedLeader& leader, WithName withName);

}  // namespace km
