// Fuzz target: a saved game of any length and content through one mode of
// the report run (the input picks the report files or either view), on the
// scripted back end with the input's keys at the pauses; after the report
// files, through the batch report too.
// The run may end normally, at a fatal-error stop, at the break key or when
// the keys run out; it must never crash, write into the saved game, create
// any file but the two report files, or leave the cursor off the screen; and
// the batch report writes the very files Enter wrote, and its JSON and CSV
// forms hold the slot exactly when that report ran to its end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "checking_terminal.h"
#include "report_input.h"
#include "reports/batch_report.h"
#include "reports/report_run.h"
#include "runtime/console.h"
#include "runtime/fatal.h"
#include "runtime/headless_terminal.h"
#include "runtime/runtime_error.h"
#include "finding.h"
#include "shell/catalogue.h"
#include "shell/command_loop.h"
#include "shell/program.h"
#include "support/memory_file_system.h"

namespace {

using km::fuzz::require;

void scriptKeys(km::ScriptedTerminal& terminal, const km::fuzz::ReportInput& input) {
  for (size_t k = 0; k < input.keys.size(); ++k) {
    const km::InputEvent& key = input.keys[k];
    if (k < input.typedAhead) {
      if (key.isBreak) terminal.breakAhead();
      else terminal.typeAhead(key.key);
    } else {
      if (key.isBreak) terminal.pressBreak();
      else terminal.press(key.key);
    }
  }
}

using km::test::MemoryFileSystem;

// The folder the runs work in, in memory.
const std::filesystem::path folder = "/fuzz";

std::string fuzzedComment() {
  std::string comment = "Fuzzed";
  comment.resize(200, '\0');
  return comment;
}

// The catalogue of the comment file every input shares (the catalogue reads
// no saved game), built once: each run starts from a copy of it, not from a
// catalogue built again, which would be most of a run's cost.
struct SharedCatalogue {
  SharedCatalogue() : console(terminal), program(console, files, folder, km::savedGameEdition()) {
    files.write(folder / "SAVE001.CMT", fuzzedComment());
    km::buildCatalogue(program);
  }
  void copyInto(km::Program& run) const {
    run.slotFileNames = program.slotFileNames;
    run.slotTitles = program.slotTitles;
  }
  MemoryFileSystem files;
  km::HeadlessTerminal terminal;
  km::Console console;
  km::Program program;
};

void runMode(MemoryFileSystem& files, const km::fuzz::ReportInput& input, int mode) {
  static const SharedCatalogue catalogue;
  km::fuzz::CheckingTerminal terminal;
  km::Console console(terminal);
  km::Program program(console, files, folder, km::savedGameEdition());
  scriptKeys(terminal, input);
  try {
    km::fillLookupTables(program);
    catalogue.copyInto(program);
    program.reportMode = mode;
    km::runReport(program);
  } catch (const km::RuntimeError& error) {
    km::showFatalError(console, error);
  } catch (const km::ProgramEnd&) {
  } catch (const km::ScriptExhausted&) {
  }
  terminal.present(console.screen());  // checks the screen the run ended on
}

// The batch report of slot 1 after Enter's run: the same report files, and
// one line on stdout exactly when it wrote them. Returns its status.
int checkBatchReport(MemoryFileSystem& files) {
  km::fuzz::FolderContents byEnter = files.entries(folder);
  files.remove(folder / "frc_v1.txt");
  files.remove(folder / "ros_v1.txt");
  km::Options options;
  options.command = km::Options::Command::report;
  options.folder = folder;
  options.slots = {1};
  std::ostringstream out;
  std::ostringstream err;
  int status = km::runBatchReport(files, options, out, err);
  km::fuzz::FolderContents byBatch = files.entries(folder);
  require(byBatch == byEnter, "the batch report's files differ from those Enter wrote");
  bool written = byBatch.count("frc_v1.txt") == 1;
  require(out.str() == (written && status == 0 ? "frc_v1.txt & ros_v1.txt generated\n" : ""),
          "the batch report said: " + out.str());
  require(status == 0 || status == 1, "the batch report ended with status " +
                                          std::to_string(status));
  return status;
}

// The JSON and CSV of slot 1, read by the report's own readers: a valid
// document holding the slot exactly when the text batch wrote its files
// without a fault, CSV files then with one row per report line, and nothing
// else written.
void checkDataFormats(MemoryFileSystem& files, int textStatus) {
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
  km::fuzz::FolderContents after = files.entries(folder);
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
  require(lines(*after.at("frc_v1.txt")) == units + unitBreaks + 6 &&
              lines(*after.at("frc_v1.csv")) == units + 1,
          "units: the text report, the JSON and the CSV disagree");
  require(lines(*after.at("ros_v1.txt")) == leaders + leaderBreaks + 6 &&
              lines(*after.at("ros_v1.csv")) == leaders + 1,
          "leaders: the text report, the JSON and the CSV disagree");
  require(after.size() == before.size() + 2, "--format csv wrote more than its two files");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  km::fuzz::ReportInput input = km::fuzz::readReportInput(data, size);
  MemoryFileSystem files;
  const std::string comment = fuzzedComment();
  files.write(folder / "SAVE001.CMT", comment);
  files.write(folder / "SAVE001.DAT", input.savedGame);

  const int mode = input.mode;
  runMode(files, input, mode);
  km::fuzz::FolderContents after = files.entries(folder);
  require(after.at("SAVE001.CMT") == comment, "the comment file changed");
  if (input.savedGame.empty())
    require(!after.count("SAVE001.DAT") || after.at("SAVE001.DAT") == "",
            "the empty saved game was written into");
  else
    require(after.count("SAVE001.DAT") && after.at("SAVE001.DAT") == input.savedGame,
            "the saved game was changed or removed");
  std::set<std::string> allowed = {"SAVE001.CMT", "SAVE001.DAT"};
  if (mode == 1) allowed.insert({"frc_v1.txt", "ros_v1.txt"});
  for (const auto& [name, bytes] : after) {
    require(allowed.count(name) == 1, "an unexpected file " + name + " in mode " +
                                          std::to_string(mode));
    if (name.ends_with(".txt"))
      require(bytes && (bytes->empty() || bytes->ends_with("\r\n")),
              name + " ends inside a line");
  }
  if (mode == 1) checkDataFormats(files, checkBatchReport(files));
  return 0;
}
