// damaged.json written and read with nlohmann-json.
#include "journal/damaged_saves.h"

#include <nlohmann/json.hpp>

#include "journal/snapshot_facts.h"

namespace km {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

std::string damagedJson(const DamagedSaveFacts& facts) {
  Json json;
  json["edition"] = facts.edition;
  json["slot"] = facts.slot;
  json["kept"] = facts.kept;
  json["why"] = facts.why;
  json["files"] = Json::array();
  for (const KeptFile& file : facts.files)
    json["files"].push_back({{"file", file.file}, {"bytes", file.bytes}, {"sha256", file.sha256}});
  return json.dump() + "\n";
}

std::optional<DamagedSaveFacts> parseDamagedJson(const std::string& text) {
  Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  DamagedSaveFacts facts;
  try {
    facts.edition = json.at("edition").get<std::string>();
    facts.slot = json.at("slot").get<int>();
    facts.kept = json.at("kept").get<std::string>();
    facts.why = json.at("why").get<std::string>();
    for (const Json& file : json.at("files")) {
      KeptFile kept{file.at("file").get<std::string>(), file.at("bytes").get<long long>(),
                    file.at("sha256").get<std::string>()};
      if (!isPlainFileName(kept.file) || kept.file == damagedFactsName || !isHashText(kept.sha256))
        return std::nullopt;
      facts.files.push_back(std::move(kept));
    }
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  return facts;
}

}  // namespace km
