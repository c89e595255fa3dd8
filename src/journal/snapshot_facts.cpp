// snapshot.json written and read with nlohmann-json.
#include "journal/snapshot_facts.h"

#include <nlohmann/json.hpp>

#include "runtime/text/clock_text.h"

namespace km {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

bool isPlainFileName(const std::string& name) {
  // The explicit length of 4 keeps the NUL in the set of refused characters; without it the
  // literal would end there and a name with a NUL inside would pass.
  return !name.empty() && name != "." && name != ".." && name != "snapshot.json" &&
         name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

bool isHashText(const std::string& text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string snapshotJson(const SnapshotFacts& facts) {
  Json json;
  json["edition"] = facts.edition;
  json["slot"] = facts.slot;
  json["title"] = facts.title;
  json["recorded"] = facts.recorded;
  json["modified"] = facts.modified;
  json["bytes"] = facts.bytes;
  json["file"] = facts.file;
  // The key is written even without a comment file: null says there is none, while a missing key
  // makes parseSnapshotJson return an empty name, still to be looked up.
  json["comment_file"] = facts.commentFile ? Json(*facts.commentFile) : Json(nullptr);
  if (facts.sha256) json["sha256"] = *facts.sha256;
  // A snapshot with hashes but no comment file gets a null here; one without any hash gets neither
  // key.
  if (facts.sha256 || facts.commentSha256)
    json["comment_sha256"] = facts.commentSha256 ? Json(*facts.commentSha256) : Json(nullptr);
  // dump throws on a string that is not valid UTF-8, so the title and names must be UTF-8 by now.
  return json.dump() + "\n";
}

std::optional<SnapshotFacts> parseSnapshotJson(const std::string& text) {
  // With exceptions switched off, malformed text gives a discarded value, which is no object, so
  // the next line refuses both cases.
  Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  // Gives a pointer into json, not a copy, so json must stay unchanged while it is used; null
  // stands for a missing key or another type.
  auto textOf = [&](const char* key) -> const std::string* {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
  };
  auto numberOf = [&](const char* key) -> std::optional<long long> {
    auto it = json.find(key);
    // A number written as 7.0 is a floating-point value to the library and is refused.
    if (it == json.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<long long>();
  };
  const std::string* edition = textOf("edition");
  const std::string* title = textOf("title");
  const std::string* recorded = textOf("recorded");
  const std::string* modified = textOf("modified");
  std::optional<long long> slot = numberOf("slot");
  std::optional<long long> bytes = numberOf("bytes");
  if (!edition || !title || !recorded || !modified || !slot || !bytes) return std::nullopt;
  // Checked while still a long long, so the cast to int below cannot cut off a larger number.
  if (*slot < 1 || *slot > 1000) return std::nullopt;
  // Only the form written here: the text goes into data and pages as it is.
  if (!isIsoUtcText(*recorded)) return std::nullopt;
  SnapshotFacts facts{*edition, static_cast<int>(*slot), *title, *recorded, *modified, *bytes, {}, {}};
  // Without the two names (another program may leave them out), the
  // reader takes the files the folder's name tells.
  if (json.contains("file")) {
    const std::string* file = textOf("file");
    if (!file || !isPlainFileName(*file)) return std::nullopt;
    facts.file = *file;
  }
  // Three cases are kept apart: a missing key gives an empty name, null gives no comment file, and
  // a string must be a plain name.
  auto comment = json.find("comment_file");
  if (comment == json.end())
    facts.commentFile = "";
  else if (!comment->is_null()) {
    if (!comment->is_string() || !isPlainFileName(comment->get<std::string>())) return std::nullopt;
    facts.commentFile = comment->get<std::string>();
  }
  // Both hashes follow one rule: missing or null leaves the field empty, but one malformed hash
  // makes the whole text no snapshot's.
  for (auto [key, hash] :
       {std::pair{"sha256", &facts.sha256}, std::pair{"comment_sha256", &facts.commentSha256}}) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) continue;
    if (!it->is_string() || !isHashText(it->get<std::string>())) return std::nullopt;
    *hash = it->get<std::string>();
  }
  return facts;
}

}  // namespace km
