// The journal's promises, checked by the simulation from what the disk
// holds, with a reader of its own (the folder names, snapshot.json by a
// JSON library), after every restart and every run of the program:
// - every snapshot the program said it recorded ("... recorded as NAME")
//   is there after a crash, whole, as it was when it was said;
// - every snapshot keeps bytes its slot's files held, and is as it kept
//   them (--verify finds nothing damaged);
// - after the next run (without faults), every slot the catalogue lists
//   has its files as its newest snapshot, no two snapshots of a slot in a
//   row are alike (a save kept once), --verify is clean, and no temporary
//   folder of the journal is left;
// - a restore leaves its slot with its old files or the snapshot's, never
//   what it replaced unrecorded; with the restore invariant, never a mix of
//   the two (after a failure or a crash either), and no temporary file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "simulation/slot_history.h"
#include "simulation/world.h"

namespace km::sim {

// One --restore as the simulation ran it.
struct RestoreRun {
  int slot = 0;        // the slot written
  SlotFiles before;    // its files before
  SlotFiles snapshot;  // what the snapshot asked for would leave there
  int status = -1;     // none when it was cut short
  std::string err;     // what it said on stderr
  bool cutShort = false;
  bool renamedIntoSlot = false;  // it renamed a file into the slot's place
  bool shakySlot = false;        // the game's last save of the slot failed part way (Game::shaky)
};

class Invariants {
 public:
  Invariants(World& world, const SlotHistory& history, bool restoreInvariant)
      : world_(world), history_(history), restoreInvariant_(restoreInvariant) {}

  // The snapshots out says were made, with their files as they are now.
  void announced(const std::string& out);
  // Right after a restart.
  void afterRestart();
  // After the next run, which met no fault.
  void afterNextRun();
  // Right after a restore ended (not cut short).
  void afterRestore(const RestoreRun& restore);
  // After the run that followed a restore, which settles what it left.
  void afterRestoreAndNextRun(const RestoreRun& restore);

  const std::vector<std::string>& findings() const { return findings_; }
  // A snapshot of the journal as this reader finds it.
  struct Snapshot {
    std::string name;
    int slot = 0;
    std::optional<std::string> savedGame, comment;  // nothing when missing, or named by nothing
    std::map<std::string, std::optional<std::string>> entries;
    bool readable = false;  // its snapshot.json read and its saved game there
  };
  // The journal's snapshots, in the journal's order.
  std::vector<Snapshot> snapshots() const;

 private:
  void fail(const std::string& what);
  void everyAnnouncedThere();
  void eachKeepsWhatItsSlotHeld(const std::vector<Snapshot>& all);
  // --verify's status and lines: nothing damaged; with temporaries allowed or not.
  void verifyClean(bool temporariesAllowed);
  // What the restore wrote into its slot: its saved game, its comment file.
  struct Written {
    bool savedGame, comment;
    bool any() const { return savedGame || comment; }
  };
  Written writtenBy(const RestoreRun& restore, const SlotFiles& now) const;
  // What it replaced is in the journal whenever the restore wrote anything.
  void replacedRecorded(const RestoreRun& restore, const SlotFiles& now, Written written);

  World& world_;
  const SlotHistory& history_;
  bool restoreInvariant_;
  std::map<std::string, std::map<std::string, std::optional<std::string>>> announced_;  // by folder name
  std::vector<std::string> findings_;
};

}  // namespace km::sim
