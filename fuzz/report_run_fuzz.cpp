// Fuzz target: a saved game of any length and content through one mode of
// the report run (the input picks the report files or either view), on the
// scripted back end with the input's keys at the pauses; after the report
// files, through the batch report too.
// The run may end normally, at a fatal-error stop, at the break key or when
// the keys run out; it must never crash, write into the saved game, create
// any file but the two report files, or leave the cursor off the screen; and
// the batch report writes the very files Enter wrote.
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>

#include "checking_terminal.h"
#include "report_input.h"
#include "shell/batch_report.h"
#include "shell/report_run.h"
#include "runtime/console/console.h"
#include "runtime/console/fatal_error.h"
#include "runtime/errors/runtime_error.h"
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
      if (key.isBreak)
        terminal.breakAhead();
      else
        terminal.typeAhead(key.key);
    } else {
      if (key.isBreak)
        terminal.pressBreak();
      else
        terminal.press(key.key);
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
  SharedCatalogue() : catalogue(folder, km::savedGameEdition()) {
    files.write(folder / "SAVE001.CMT", fuzzedComment());
    km::buildCatalogue(files, catalogue);
  }
  void copyInto(km::Program& run) const { run.catalogue = catalogue; }
  MemoryFileSystem files;
  km::Catalogue catalogue;
};

void runMode(MemoryFileSystem& files, const km::fuzz::ReportInput& input, int mode) {
  static const SharedCatalogue catalogue;
  km::fuzz::CheckingTerminal terminal;
  km::Console console(terminal);
  km::Program program(console, files, folder, km::savedGameEdition());
  scriptKeys(terminal, input);
  try {
    catalogue.copyInto(program);
    program.navigation.reportMode = static_cast<km::ReportMode>(mode);
    km::runReport(program);
  } catch (const km::RuntimeError& error) {
    km::showFatalError(console, error);
  } catch (const km::ProgramEnd&) {
  } catch (const km::ScriptExhausted&) {
  }
  terminal.present(console.screen());  // checks the screen the run ended on
}

// The batch report of slot 1 after Enter's run: the same report files, and
// one line on stdout exactly when it wrote them whole: with status 0, or 1
// for a saved game shorter than one, which stderr then says.
void checkBatchReport(MemoryFileSystem& files) {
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
  const km::fuzz::FolderContents& byBatch = files.entries(folder);
  require(byBatch == byEnter, "the batch report's files differ from those Enter wrote");
  bool written = byBatch.count("frc_v1.txt") == 1;
  bool said = out.str() == "frc_v1.txt & ros_v1.txt generated\n";
  require(said || out.str().empty(), "the batch report said: " + out.str());
  require(!said || written, "the batch report said it wrote files it did not");
  require(said || !(written && status == 0), "the batch report wrote its files and did not say so");
  require(
      !said || status == 0 || err.str().find("is shorter than a saved game") != std::string::npos,
      "the batch report said it wrote its files, yet ended with status 1 without saying why: " + err.str());
  require(status == 0 || status == 1, "the batch report ended with status " + std::to_string(status));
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
  const km::fuzz::FolderContents& after = files.entries(folder);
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
    require(allowed.count(name) == 1, "an unexpected file " + name + " in mode " + std::to_string(mode));
    if (name.ends_with(".txt"))
      require(bytes && (bytes->empty() || bytes->ends_with("\r\n")), name + " ends inside a line");
  }
  if (mode == 1) checkBatchReport(files);
  return 0;
}
