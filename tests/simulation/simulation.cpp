#include "simulation/simulation.h"

#include <optional>
#include <sstream>

#include "journal/journal.h"
#include "journal/snapshot_name.h"
#include "runtime/files/temporary_names.h"
#include "savedgame/slot_files.h"
#include "shell/journal_recording.h"
#include "shell/restore_command.h"
#include "simulation/game.h"
#include "simulation/invariants.h"
#include "simulation/slot_history.h"
#include "simulation/timeline_watch.h"
#include "simulation/world.h"

namespace km::sim {

namespace {

namespace fs = std::filesystem;
using Operation = MemoryFileSystem::Operation;
using test::Fault;

const char* operationName(Operation operation) {
  switch (operation) {
    case Operation::any:
      return "any";
    case Operation::list:
      return "list";
    case Operation::stat:
      return "stat";
    case Operation::read:
      return "read";
    case Operation::create:
      return "create";
    case Operation::write:
      return "write";
    case Operation::empty:
      return "empty";
    case Operation::flush:
      return "flush";
    case Operation::close:
      return "close";
    case Operation::makeFolder:
      return "make-folder";
    case Operation::rename:
      return "rename";
    case Operation::flushFolder:
      return "flush-folder";
    case Operation::remove:
      return "remove";
    case Operation::lock:
      return "lock";
    case Operation::access:
      return "set-access";
  }
  return "?";
}

// A name of the journal or the save folder as a kind of name.
std::string kindOfName(const std::string& name) {
  if (parseSnapshotName(name)) return "<snapshot>";
  if (Journal::isTemporaryName(name)) return "<temporary folder>";
  if (isTemporaryFileName(name)) return "<temporary file>";
  return name;
}

// What a crash stopped: the call, and where ("rename journal/<snapshot>",
// "write saves/SAVE007.DAT"), slot numbers left as they are.
std::string crashPointOf(const MemoryFileSystem::Access& access, const World& world) {
  const fs::path path = access.path;
  std::string where = path.generic_string();
  for (const auto& [base, label] : {std::pair{world.journal, "journal"}, std::pair{world.saves, "saves"}}) {
    const std::string start = base.generic_string();
    if (where == start) {
      where = label;
      break;
    }
    if (where.rfind(start + "/", 0) == 0) {
      std::string rest = label;
      for (const fs::path& part : fs::path(where.substr(start.size() + 1)))
        rest += "/" + kindOfName(part.string());
      where = rest;
      break;
    }
  }
  return std::string(operationName(access.operation)) + " " + where;
}

// The calls faults are aimed at, each with the errors a system gives there
// (and the transient ones only: an error that tells what is there, a file
// missing or forbidden, is read as such by the journal's readers).
struct FaultChoice {
  Operation operation;
  std::vector<Fault> faults;
};
const std::vector<FaultChoice> faultChoices{
    {Operation::write, {Fault::noSpace, Fault::quotaExceeded, Fault::io, Fault::fileTooLarge}},
    {Operation::flush, {Fault::io, Fault::noSpace}},
    {Operation::close, {Fault::io, Fault::noSpace}},
    {Operation::create,
     {Fault::noSpace, Fault::io, Fault::accessDenied, Fault::readOnly, Fault::tooManyFiles}},
    {Operation::makeFolder, {Fault::noSpace, Fault::io, Fault::accessDenied}},
    {Operation::rename, {Fault::io, Fault::noSpace, Fault::accessDenied}},
    {Operation::flushFolder, {Fault::io}},
    {Operation::remove, {Fault::io}},
    {Operation::read, {Fault::io, Fault::dataError, Fault::tooManyFiles}},
    {Operation::list, {Fault::io}},
    {Operation::stat, {Fault::io}},
    {Operation::lock, {Fault::io, Fault::tooManyFiles}},
    {Operation::empty, {Fault::io}},
    {Operation::access, {Fault::accessDenied, Fault::io}},
};

class NoEndRequest : public EndRequests {
 public:
  int pending() override { return 0; }
};

// One run of the program: what it printed and how it ended, or that a
// crash stopped it.
struct Run {
  std::string out, err;
  int status = 0;
  bool crashed = false;
  std::vector<MemoryFileSystem::Access> calls;  // every call it made
};

class Simulation {
 public:
  Simulation(std::uint64_t seed, const SimulationOptions& options)
      : world_(seed), game_(world_, history_), check_(world_, history_, options.restoreInvariant) {
    world_.tracing = options.trace;
    // A crash stops the program where it stands: what it printed from then
    // on it never printed. (It runs on against a disk that answers
    // nothing, since a cut cannot be thrown through its destructors.)
    world_.disk.whenCut(
        [this] { printedBeforeCut_ = printing_ ? static_cast<size_t>(printing_->tellp()) : 0; });
  }

  SimulationResult run() {
    for (int slot : world_.slots)
      if (world_.chance(60)) game_.startWith(slot);
    std::string slots;
    for (int slot : world_.slots) slots += " " + std::to_string(slot);
    world_.note(std::string("seed ") + std::to_string(world_.seed) + ": slots" + slots + ", the journal " +
                world_.journal.generic_string() + ", " +
                (world_.windows ? "as Windows keeps a disk" : "as POSIX keeps a disk"));
    for (long long phases = world_.between(4, 10); phases > 0 && check_.findings().empty(); --phases) {
      const int kind = static_cast<int>(world_.between(1, 100));
      if (kind <= 55)
        watchPhase();
      else if (kind <= 75)
        recordPhase();
      else
        restorePhase();
    }
    if (check_.findings().empty()) nextRun();
    result_.findings = check_.findings();
    result_.trace = world_.trace;
    result_.snapshots = static_cast<int>(check_.snapshots().size());
    return result_;
  }

 private:
  RecordingPlace place() {
    return {world_.disk, world_.saves, world_.edition, world_.journal, [this] { return world_.wallNow(); }};
  }

  // The command line of a run in this world.
  Options optionsOf(Options::Command command) {
    Options options;
    options.command = command;
    options.edition = world_.edition;
    options.folder = world_.saves;
    if (!world_.journalInSaves) options.journal = world_.journal;
    return options;
  }

  // ---- Faults and crashes, aimed before a phase.

  void aimFaults(bool restoring) {
    if (!world_.chance(45)) return;
    for (long long rules = world_.between(1, 3); rules > 0; --rules) {
      const FaultChoice& choice = world_.pick(faultChoices);
      // Listings and reads that fail are another matter for a restore (its
      // numbering of SLOT:N); its writes are what is tried here.
      if (restoring && (choice.operation == Operation::read || choice.operation == Operation::list)) continue;
      MemoryFileSystem::FaultRule rule;
      rule.operation = choice.operation;
      rule.fault = world_.pick(choice.faults);
      // Another program holding a file without sharing it, on Windows.
      if (world_.windows && world_.chance(15) &&
          (rule.operation == Operation::read || rule.operation == Operation::create ||
           rule.operation == Operation::rename))
        rule.fault = Fault::sharingViolation;
      const int slot = world_.pick(world_.slots);
      const std::vector<std::string> names{"",
                                           "",
                                           "",
                                           "snapshot.json",
                                           savedGameFileName(world_.edition, slot),
                                           commentFileName(world_.edition, slot),
                                           world_.journal.filename().string(),
                                           Journal::lockFileName,
                                           world_.saves.filename().string()};
      rule.name = world_.pick(names);
      rule.skip = static_cast<int>(world_.between(0, 30));
      rule.times = world_.chance(10) ? -1 : static_cast<int>(world_.between(1, 3));
      world_.disk.inject(rule);
      ++result_.faults;
      world_.note(std::string("faults: ") + operationName(rule.operation) + " of '" + rule.name + "' after " +
                  std::to_string(rule.skip) + ", " + std::to_string(rule.times) + " times");
    }
  }

  void planCrash(long long calls) {
    if (!world_.chance(45)) return;
    kill_ = world_.chance(40);
    const long long after = world_.between(0, calls);
    world_.disk.cutPowerAfter(after, MemoryFileSystem::CutStops::silently);
    world_.note(std::string(kill_ ? "a kill" : "a power cut") + " planned after " + std::to_string(after) +
                " calls");
  }

  // A phase ended: a crash it met is followed by the restart and the next
  // run; faults and a cut that did not come are called off.
  void endPhase(bool crashed) {
    world_.disk.clearFaults();
    world_.disk.cancelPowerCut();
    if (!crashed) return;
    result_.crashPoints.insert(crashPointOf(*world_.disk.cutCall(), world_));
    world_.note(std::string(kill_ ? "killed" : "the power cut") + " at " +
                crashPointOf(*world_.disk.cutCall(), world_));
    restart();
    nextRun();
  }

  void restart() {
    if (kill_) {
      world_.disk.revive();  // the system ran on: all the program did stays, durable or not
      ++result_.kills;
    } else {
      world_.disk.restart(world_.random);
      ++result_.powerCuts;
    }
    world_.advance(milliseconds(kill_ ? world_.between(200, 60000) : world_.between(20000, 900000)));
    world_.note("restarted");
    history_.look(world_);
    check_.afterRestart();
  }

  // The run after a restart (or at any time), without faults: --record, or
  // a --watch that the user ends after its first pass.
  void nextRun() {
    Run run;
    if (world_.chance(50)) {
      run = recordRun();
    } else {
      Timeline nothing;
      run = watchRun(nothing, world_.nowNs());
    }
    history_.look(world_);
    check_.announced(run.out);
    check_.afterNextRun();
    if (restore_) check_.afterRestoreAndNextRun(*restore_);
    restore_.reset();
  }

  // ---- Runs of the program.

  void noteRun(const char* what, const Run& run) {
    ++result_.runs;
    world_.note(std::string(what) +
                (run.crashed ? " stopped by the crash" : " ended, status " + std::to_string(run.status)) +
                " (" + std::to_string(run.calls.size()) + " calls)");
    for (const std::string* text : {&run.out, &run.err}) {
      std::istringstream lines(*text);
      for (std::string line; std::getline(lines, line);) world_.note("  " + line);
    }
  }

  // Runs the program (command, printing on out and err); what it printed
  // before a crash, if one came.
  Run runProgram(const char* what, const std::function<int(std::ostream&, std::ostream&)>& command) {
    Run run;
    std::ostringstream out, err;
    printing_ = &out;
    run.status = command(out, err);
    printing_ = nullptr;
    run.crashed = world_.disk.isDown();
    run.out = run.crashed ? out.str().substr(0, printedBeforeCut_) : out.str();
    run.err = err.str();
    run.calls = world_.disk.accesses();
    world_.disk.clearAccesses();
    noteRun(what, run);
    return run;
  }

  Run watchRun(Timeline& timeline, long long endNs) {
    // Now and then the game's next step comes while the watch reads a file.
    world_.disk.whileReading([&](const fs::path&) {
      if (!timeline.empty() && timeline.next() <= world_.nowNs() + 50000000LL && world_.chance(30))
        timeline.runNext(world_);
    });
    Run run = runProgram("--watch", [&](std::ostream& out, std::ostream& err) {
      settleStoppedRestore(world_.disk, optionsOf(Options::Command::watch), err);  // as main does first
      TimelineWatch watch(world_, timeline, endNs);
      WatchTiming timing{milliseconds(2000), milliseconds(60000), [this] { return world_.steadyNow(); }};
      return runWatch(place(), watch, out, err, timing).status;
    });
    world_.disk.whileReading({});
    return run;
  }

  Run recordRun() {
    return runProgram("--record", [&](std::ostream& out, std::ostream& err) {
      settleStoppedRestore(world_.disk, optionsOf(Options::Command::record), err);
      NoEndRequest ends;
      return runRecord(place(), ends, out, err);
    });
  }

  // ---- Phases.

  // The game saves into some slots, one save after another in each, until about until.
  void planGame(Timeline& timeline, long long until) {
    for (int slot : world_.slots) {
      if (!world_.chance(60)) continue;
      long long at = world_.nowNs() + world_.between(0, until - world_.nowNs());
      do {
        at = game_.planSave(timeline, slot, at) + 1000000LL * world_.between(500, 40000);
      } while (at < until && world_.chance(40));
    }
  }

  // A --watch the user ends after a while, the game saving meanwhile.
  void watchPhase() {
    const long long endNs = world_.nowNs() + 1000000LL * world_.between(3000, 180000);
    world_.note("phase: --watch until " + std::to_string((endNs - world_.startNs) / 1000000000LL) + " s");
    Timeline timeline;
    planGame(timeline, endNs);
    aimFaults(false);
    planCrash(160);
    Run run = watchRun(timeline, endNs);
    check_.announced(run.out);
    bool crashed = run.crashed;
    crashed = crashed || playUnwatched(timeline);
    endPhase(crashed);
  }

  // What the game still does once nothing watches; true when a crash came.
  bool playUnwatched(Timeline& timeline) {
    while (!timeline.empty() && !world_.disk.isDown()) timeline.runNext(world_);
    timeline.clear();
    return world_.disk.isDown();
  }

  // The game saves while nothing watches, then a --record.
  void recordPhase() {
    world_.note("phase: --record");
    Timeline timeline;
    if (world_.chance(60)) planGame(timeline, world_.nowNs() + 60000000000LL);
    aimFaults(false);
    planCrash(100);
    bool crashed = playUnwatched(timeline);
    if (!crashed) {
      world_.advance(milliseconds(world_.between(0, 30000)));
      Run run = recordRun();
      check_.announced(run.out);
      crashed = run.crashed;
    }
    endPhase(crashed);
  }

  // A --restore of a snapshot into its own slot or another, the game idle;
  // then the next run.
  void restorePhase() {
    std::vector<Invariants::Snapshot> all = check_.snapshots();
    std::erase_if(all, [](const Invariants::Snapshot& s) { return !s.readable; });
    if (all.empty()) return recordPhase();
    world_.advance(milliseconds(35000));
    world_.disk.writeBack();  // the game idle long enough for the system to have written it all back
    const Invariants::Snapshot& chosen = world_.pick(all);
    Options options = optionsOf(Options::Command::restore);
    const int target = world_.chance(70) ? chosen.slot : world_.pick(world_.slots);
    if (target != chosen.slot || world_.chance(10)) options.restoreTo = target;
    if (world_.chance(40)) {  // SLOT:N from the oldest or SLOT:-N from the newest, as --history numbers them
      int number = 0, ofSlot = 0;
      for (const Invariants::Snapshot& snapshot : all) {
        if (snapshot.slot != chosen.slot) continue;
        ++ofSlot;
        if (&snapshot == &chosen) number = ofSlot;
      }
      if (world_.chance(30)) number -= ofSlot + 1;
      options.restored = {std::to_string(chosen.slot) + ":" + std::to_string(number), chosen.slot, number};
    } else {
      options.restored = {chosen.name, 0, 0};
    }
    RestoreRun restore;
    restore.slot = target;
    restore.shakySlot = game_.shaky(target);
    restore.before = slotFilesOf(world_, target);
    restore.snapshot = {chosen.savedGame, chosen.comment ? chosen.comment : restore.before.comment};
    world_.note("phase: --restore " + options.restored.text +
                (options.restoreTo ? " --to " + std::to_string(*options.restoreTo) : std::string()));
    aimFaults(true);
    planCrash(50);
    world_.disk.clearAccesses();  // the game's, since the last run
    Run run = runProgram("--restore", [&](std::ostream& out, std::ostream& err) {
      return runRestore(world_.disk, options, world_.wallNow(), out, err);
    });
    ++result_.restores;
    restore.status = run.status;
    restore.err = run.err;
    for (const std::string& name :
         {savedGameFileName(world_.edition, target), commentFileName(world_.edition, target)})
      for (const MemoryFileSystem::Access& call : run.calls)
        restore.renamedIntoSlot =
            restore.renamedIntoSlot ||
            (call.operation == Operation::rename && call.path == (world_.saves / name).generic_string());
    restore.cutShort = run.crashed;
    check_.announced(run.out);
    history_.look(world_);
    if (!run.crashed) check_.afterRestore(restore);
    restore_ = restore;
    endPhase(run.crashed);
    if (!run.crashed) nextRun();
  }

  World world_;
  SlotHistory history_;
  Game game_;
  Invariants check_;
  SimulationResult result_;
  bool kill_ = false;
  std::ostringstream* printing_ = nullptr;  // the stdout of the run in hand
  size_t printedBeforeCut_ = 0;
  std::optional<RestoreRun> restore_;  // the last restore, checked again after the next run
};

}  // namespace

SimulationResult simulate(std::uint64_t seed, const SimulationOptions& options) {
  return Simulation(seed, options).run();
}

}  // namespace km::sim
