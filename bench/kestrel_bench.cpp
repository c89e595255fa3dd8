// Benchmarks of the two pieces of work a user waits for: building the
// catalogue of all 200 slots, and a whole report run over a saved game with
// 100 units and 100 leaders on each side, in report mode and in each view
// (scripted keys answer every pause; the return to the list is included).
#include <benchmark/benchmark.h>

#include <string>

#include "shell/report_run.h"
#include "runtime/console/console.h"
#include "runtime/files/files_posix.h"
#include "support/scripted_terminal.h"
#include "savedgame/slot_files.h"
#include "shell/catalogue.h"
#include "shell/command_loop.h"
#include "shell/program.h"
#include "support/saved_game_writer.h"
#include "support/temp_folder.h"

namespace {

using km::test::fullArmies;
using km::test::SavedGameWriter;

// A program state on the scripted back end in a folder of its own.
struct Rig {
  Rig() : console(terminal), program(console, files, folder.path(), km::savedGameEdition()) {}
  km::test::TempFolder folder;
  km::PosixFileSystem files;  // on disk: the cost a user waits for
  km::ScriptedTerminal terminal;
  km::Console console;
  km::Program program;
};

void writeAllComments(const km::test::TempFolder& folder, const km::Program& program) {
  for (int slot = 1; slot <= km::maxSlots; ++slot) {
    std::string record = "Battle for hill " + std::to_string(slot);
    record.resize(200, '\0');
    folder.write(km::commentFileName(program.catalogue.edition, slot), record);
  }
}

void BM_BuildCatalogue(benchmark::State& state) {
  Rig rig;
  writeAllComments(rig.folder, rig.program);
  for (auto _ : state) {
    km::buildCatalogue(rig.program.files, rig.program.catalogue);
    benchmark::DoNotOptimize(rig.program.catalogue.slotTitles);
  }
  state.SetItemsProcessed(state.iterations() * km::maxSlots);
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMicrosecond);

// One run in reportMode `mode`; returns how many keys its pauses took.
int runOnce(Rig& rig, int mode) {
  rig.program.navigation.cursorSlot = 1;
  rig.program.navigation.previousSlot = 2;
  rig.program.navigation.currentPage = 1;
  rig.program.navigation.reportMode = static_cast<km::ReportMode>(mode);
  size_t before = rig.terminal.keysLeft();
  km::runReport(rig.program);
  return static_cast<int>(before - rig.terminal.keysLeft());
}

void BM_ReportRun(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Rig rig;
  writeAllComments(rig.folder, rig.program);
  fullArmies().writeTo(rig.folder.path() / "SAVE001.DAT");
  km::buildCatalogue(rig.program.files, rig.program.catalogue);

  // Counts the pauses once on a rig of its own, then answers exactly those.
  Rig probe;
  probe.program.catalogue.slotFileNames = rig.program.catalogue.slotFileNames;
  probe.program.catalogue.folder = rig.folder.path();
  for (int k = 0; k < 100; ++k) probe.terminal.press(" ");
  const int pauses = runOnce(probe, mode);

  for (auto _ : state) {
    for (int k = 0; k < pauses; ++k) rig.terminal.press(" ");
    if (runOnce(rig, mode) != pauses || rig.terminal.keysLeft() != 0) {
      state.SkipWithError("the run did not take the keys it took before");
      break;
    }
  }
  state.counters["pauses"] = pauses;
}
BENCHMARK(BM_ReportRun)
    ->ArgName("mode")
    ->Arg(1)  // report files
    ->Arg(2)  // commanders view
    ->Arg(3)  // units view
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
