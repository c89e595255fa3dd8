// Fuzz target: a saved game of any length and content through every mode of
// the report run (views first, then the report files), on the scripted back
// end with the input's keys at the pauses, and then through the batch report.
// The run may end normally, at a fatal-error stop, at the break key or when
// the keys run out; it must never crash, write into the saved game, create
// any file but the two report files, or leave the cursor off the screen; and
// the batch report writes the very files Enter wrote.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

#include "checking_terminal.h"
#include "report_input.h"
#include "reports/batch_report.h"
#include "reports/report_run.h"
#include "runtime/console.h"
#include "runtime/fatal.h"
#include "runtime/files_posix.h"
#include "runtime/runtime_error.h"
#include "scratch.h"
#include "shell/catalogue.h"
#include "shell/command_loop.h"
#include "shell/program.h"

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

void runMode(const std::filesystem::path& folder, const km::fuzz::ReportInput& input, int mode) {
  km::fuzz::CheckingTerminal terminal;
  km::Console console(terminal);
  km::PosixFileSystem files;
  km::Program program(console, files, folder, km::savedGameEdition());
  scriptKeys(terminal, input);
  try {
    km::fillLookupTables(program);
    km::buildCatalogue(program);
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
// one line on stdout exactly when it wrote them.
void checkBatchReport(const std::filesystem::path& folder) {
  km::fuzz::FolderContents byEnter = km::fuzz::folderContents(folder);
  std::filesystem::remove(folder / "frc_v1.txt");
  std::filesystem::remove(folder / "ros_v1.txt");
  km::Options options;
  options.command = km::Options::Command::report;
  options.folder = folder;
  options.slots = {1};
  std::ostringstream out;
  std::ostringstream err;
  km::PosixFileSystem files;
  int status = km::runBatchReport(files, options, out, err);
  km::fuzz::FolderContents byBatch = km::fuzz::folderContents(folder);
  require(byBatch == byEnter, "the batch report's files differ from those Enter wrote");
  bool written = byBatch.count("frc_v1.txt") == 1;
  require(out.str() == (written && status == 0 ? "frc_v1.txt & ros_v1.txt generated\n" : ""),
          "the batch report said: " + out.str());
  require(status == 0 || status == 1, "the batch report ended with status " +
                                          std::to_string(status));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  km::fuzz::ReportInput input = km::fuzz::readReportInput(data, size);
  const std::filesystem::path& folder = km::fuzz::freshScratchFolder();
  std::string comment = "Fuzzed";
  comment.resize(200, '\0');
  std::ofstream(folder / "SAVE001.CMT", std::ios::binary) << comment;
  std::ofstream(folder / "SAVE001.DAT", std::ios::binary) << input.savedGame;

  for (int mode : {2, 3, 1}) {
    runMode(folder, input, mode);
    km::fuzz::FolderContents after = km::fuzz::folderContents(folder);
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
  }
  checkBatchReport(folder);
  return 0;
}
