// The data formats checked against the text report.
#include "data_format_check.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "finding.h"
#include "shell/batch_report.h"

namespace km::fuzz {

// The JSON and CSV of slot 1, read by the report's own readers: a valid
// document holding the slot exactly when the text batch wrote its files
// without a fault, CSV files then with one row per report line, and nothing
// else written.
void checkDataFormats(km::test::MemoryFileSystem& files, const std::filesystem::path& folder,
                      int textStatus) {
  km::fuzz::FolderContents before = files.entries(folder);
  bool reported = before.count("frc_v1.txt") == 1;
  km::Options options;
  options.command = km::Options::Command::report;
  options.folder = folder;
  options.slots = {1};
  options.format = km::Options::Format::json;
  std::ostringstream json, err;
  int status = km::runBatchReport(files, options, json, err);
  require(status == textStatus, "--format json ended with status " + std::to_string(status));
  nlohmann::json document = nlohmann::json::parse(json.str());  // throws when not valid
  bool listed = document["slots"].size() == 1;
  require(listed == (reported && status == 0), "the JSON holds the slot: " + std::to_string(listed));
  require(files.entries(folder) == before, "--format json touched the folder");

  options.format = km::Options::Format::csv;
  std::ostringstream out;
  km::runBatchReport(files, options, out, err);
  const km::fuzz::FolderContents& after = files.entries(folder);
  require(after.count("frc_v1.csv") == (listed ? 1u : 0u), "CSV files for a slot the JSON left out");
  if (!listed) {
    require(after == before, "--format csv wrote files for a faulty slot");
    return;
  }
  auto lines = [](const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  };
  // A name's LF (byte 10) breaks a text report line in two; in the data it
  // is that byte's glyph.
  auto lineBreaks = [](const std::string& name) {
    size_t n = 0;
    for (size_t at = name.find("\u25d9"); at != std::string::npos; at = name.find("\u25d9", at + 1)) ++n;
    return n;
  };
  size_t units = 0, leaders = 0, unitBreaks = 0, leaderBreaks = 0;
  for (const auto& side : document["slots"][0]["sides"]) {
    units += side["units"].size();
    leaders += side["leaders"].size();
    for (const auto& unit : side["units"]) unitBreaks += lineBreaks(unit["name"]);
    for (const auto& leader : side["leaders"]) leaderBreaks += lineBreaks(leader["name"]);
  }
  // The text report has two header blocks of three lines; the CSV one header.
  require(
      lines(*after.at("frc_v1.txt")) == units + unitBreaks + 6 && lines(*after.at("frc_v1.csv")) == units + 1,
      "units: the text report, the JSON and the CSV disagree");
  require(lines(*after.at("ros_v1.txt")) == leaders + leaderBreaks + 6 &&
              lines(*after.at("ros_v1.csv")) == leaders + 1,
          "leaders: the text report, the JSON and the CSV disagree");
  require(after.size() == before.size() + 2, "--format csv wrote more than its two files");
}

}  // namespace km::fuzz
