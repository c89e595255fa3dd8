/*
 * Holds the journal and the slots against what the simulation itself knows, and collects each
 * breach as a finding without stopping the run. announced remembers a snapshot's contents when the
 * program first reports it, and the later checks compare the disk with that memory and with the
 * slot history. The checks right after a restart still tolerate temporary folders; those after the
 * next run do not, and also want each recordable slot kept exactly as it is. The restore checks
 * work from a RestoreRun, which carries the slot's files from before and those of the snapshot.
 */
#include "simulation/invariants.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "journal/journal.h"
#include "journal/snapshot_name.h"
#include "runtime/files/temporary_names.h"
#include "shell/journal_verify.h"

namespace km::sim {

namespace fs = std::filesystem;

namespace {

// "27301-byte saved game, comment 'Battle 12'", for a finding.
std::string described(const SlotFiles& files) {
  std::string text =
      files.savedGame ? std::to_string(files.savedGame->size()) + "-byte saved game" : "no saved game";
  if (!files.comment) return text + ", no comment file";
  // Shows the title up to the first zero byte of the padding; without one, find gives npos and
  // substr takes the whole text.
  return text + ", comment '" + files.comment->substr(0, files.comment->find('\0')) + "'";
}

}  // namespace

void Invariants::fail(const std::string& what) {
  world_.note("FINDING: " + what);
  findings_.push_back(what);
}

// Reads the folders straight from the disk instead of asking the journal. A folder with a
// snapshot's name but unusable contents is still returned, with readable false, so that the
// callers can report it.
std::vector<Invariants::Snapshot> Invariants::snapshots() const {
  std::vector<std::pair<SnapshotName, Snapshot>> found;
  for (const auto& [name, bytes] : world_.disk.entries(world_.journal)) {
    std::optional<SnapshotName> parsed = parseSnapshotName(name);
    if (bytes || !parsed) continue;  // a file, or no snapshot's name
    Snapshot snapshot;
    snapshot.name = name;
    snapshot.entries = world_.disk.entries(world_.journal / name);
    const fs::path folder = world_.journal / name;
    if (std::optional<std::string> facts = world_.disk.read(folder / "snapshot.json")) {
      // With exceptions turned off, text that is no JSON gives a discarded value, which is not an
      // object, so the snapshot simply stays unreadable.
      nlohmann::json json = nlohmann::json::parse(*facts, nullptr, false);
      if (json.is_object() && json.value("slot", 0) > 0 && json.contains("file") &&
          json["file"].is_string()) {
        snapshot.slot = json["slot"];
        snapshot.savedGame = world_.disk.read(folder / json["file"].get<std::string>());
        if (json.contains("comment_file") && json["comment_file"].is_string())
          snapshot.comment = world_.disk.read(folder / json["comment_file"].get<std::string>());
        // Only the saved game decides this; a snapshot without a comment file is still readable.
        snapshot.readable = snapshot.savedGame.has_value();
      }
    }
    found.emplace_back(*parsed, std::move(snapshot));
  }
  // Oldest first by the parsed name's own order, on which afterNextRun relies to find neighbours
  // and the newest.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Snapshot> inOrder;
  for (auto& [name, snapshot] : found) inOrder.push_back(std::move(snapshot));
  return inOrder;
}

// Picks the names out of the program's output, a suffix included, as in "recorded as
// 20261226T103107Z_SAVE007-2". The contents are taken from the disk at the time of the call, so
// call it before a power cut or another run can change them.
void Invariants::announced(const std::string& out) {
  static const std::regex said(R"( recorded as ([0-9]{8}T[0-9]{6}Z_[A-Za-z0-9]+(-[0-9]+)?))");
  for (std::sregex_iterator it(out.begin(), out.end(), said), end; it != end; ++it) {
    const std::string name = (*it)[1];
    // A name said again keeps the contents of its first mention, so a later change cannot become
    // the new standard.
    if (!announced_.count(name)) announced_[name] = world_.disk.entries(world_.journal / name);
    if (announced_[name].empty())
      fail("said " + name + " was recorded, but the journal holds no such folder");
  }
}

// Compares whole listings, names and bytes together, so a file that is missing, added or changed
// counts as much as a lost folder.
void Invariants::everyAnnouncedThere() {
  for (const auto& [name, entries] : announced_)
    if (world_.disk.entries(world_.journal / name) != entries)
      fail("snapshot " + name + ", said to be recorded, is not there whole after the restart");
}

// The saved game (true) and the comment (false) are looked up separately. A snapshot that pairs a
// saved game with a comment from another moment therefore passes here.
void Invariants::eachKeepsWhatItsSlotHeld(const std::vector<Snapshot>& all) {
  for (const Snapshot& snapshot : all) {
    if (!snapshot.readable) {
      fail("snapshot " + snapshot.name + " is not whole (its snapshot.json or saved game unreadable)");
      continue;
    }
    if (!history_.held(snapshot.slot, true, *snapshot.savedGame))
      fail("snapshot " + snapshot.name + " keeps a saved game slot " + std::to_string(snapshot.slot) +
           " never held (" + std::to_string(snapshot.savedGame->size()) + " bytes)");
    if (snapshot.comment && !history_.held(snapshot.slot, false, *snapshot.comment))
      fail("snapshot " + snapshot.name + " keeps a comment file slot " + std::to_string(snapshot.slot) +
           " never held");
  }
}

// Counts the snapshot folders itself and wants --verify to name the same number, so a folder that
// --verify passes over is a finding even when its status is 0. One folder must give "1 snapshot
// verified, 0 damaged", three "3 snapshots verified, 0 damaged".
void Invariants::verifyClean(bool temporariesAllowed) {
  if (!world_.disk.has(world_.journal)) return;  // nothing recorded yet
  std::ostringstream out, err;
  const int status = runVerify(world_.disk, world_.journal, out, err);
  const std::string lines = out.str();
  size_t snapshotFolders = 0;
  for (const auto& [name, bytes] : world_.disk.entries(world_.journal))
    if (!bytes && parseSnapshotName(name)) ++snapshotFolders;
  const std::string whole = std::to_string(snapshotFolders) +
                            (snapshotFolders == 1 ? " snapshot" : " snapshots") + " verified, 0 damaged";
  if (status != 0 || lines.find(whole) == std::string::npos)
    fail("--verify is not clean (status " + std::to_string(status) + "): " + lines + err.str());
  if (temporariesAllowed) return;
  for (const auto& [name, bytes] : world_.disk.entries(world_.journal))
    if (!bytes && Journal::isTemporaryName(name))
      fail("a temporary folder of the journal outlived the next run: " + name);
}

void Invariants::afterRestart() {
  everyAnnouncedThere();
  eachKeepsWhatItsSlotHeld(snapshots());
  verifyClean(true);
}

// Meant for when the program has run once more after a restart and had its chance to tidy the
// journal and record the slots.
void Invariants::afterNextRun() {
  everyAnnouncedThere();
  const std::vector<Snapshot> all = snapshots();
  eachKeepsWhatItsSlotHeld(all);
  verifyClean(false);
  for (int slot : world_.slots) {
    const Snapshot* newest = nullptr;
    for (const Snapshot& snapshot : all) {
      if (snapshot.slot != slot || !snapshot.readable) continue;
      // Only neighbours among the slot's readable snapshots are compared: a slot that went from A
      // to B and back to A rightly has three snapshots.
      if (newest && newest->savedGame == snapshot.savedGame && newest->comment == snapshot.comment)
        fail("snapshots " + newest->name + " and " + snapshot.name + " of slot " + std::to_string(slot) +
             " in a row keep the same save: it was kept twice");
      newest = &snapshot;
    }
    const SlotFiles files = slotFilesOf(world_, slot);
    // A slot that cannot be recorded as it stands asks nothing of its newest snapshot.
    if (!files.recordable()) continue;
    if (!newest || newest->savedGame != files.savedGame || newest->comment != files.comment)
      fail("after the next run the newest snapshot of slot " + std::to_string(slot) + " (" +
           (newest ? newest->name : std::string("none")) + ") is not what the slot holds (" +
           described(files) + ")");
  }
}

Invariants::Written Invariants::writtenBy(const RestoreRun& restore, const SlotFiles& now) const {
  // A file of the slot that holds the snapshot's bytes, which it did not
  // before, once the restore renamed into the slot. (A slot may also change
  // otherwise: a game's file whose flush failed, set back by a crash.)
  if (!restore.renamedIntoSlot) return {false, false};
  // A file that already held the snapshot's bytes does not count as written: if only the saved
  // games differed, a full restore gives savedGame true and comment false.
  return {now.savedGame == restore.snapshot.savedGame && now.savedGame != restore.before.savedGame,
          now.comment == restore.snapshot.comment && now.comment != restore.before.comment};
}

// One replaced file is enough to require the old save, saved game and comment together, somewhere
// in the journal. It need not be the newest snapshot, since the slot may have been recorded long
// before the restore.
void Invariants::replacedRecorded(const RestoreRun& restore, const SlotFiles& now, Written written) {
  if (!written.any() || !restore.before.recordable()) return;
  for (const Snapshot& snapshot : snapshots())
    if (snapshot.slot == restore.slot && snapshot.savedGame == restore.before.savedGame &&
        snapshot.comment == restore.before.comment)
      return;
  fail("--restore replaced slot " + std::to_string(restore.slot) + "'s " + described(restore.before) +
       " before it was recorded (it holds " + described(now) + ")");
}

void Invariants::afterRestore(const RestoreRun& restore) {
  const SlotFiles now = slotFilesOf(world_, restore.slot);
  const std::string slot = "slot " + std::to_string(restore.slot);
  // Status 0 promises both files, so a differing comment is a finding even when the saved game
  // matches.
  if (restore.status == 0 && now != restore.snapshot)
    fail("--restore said it restored " + slot + ", which holds " + described(now) + ", not the snapshot's " +
         described(restore.snapshot));
  const Written written = writtenBy(restore, now);
  replacedRecorded(restore, now, written);
  // The message claims an untouched slot, so a single file with the snapshot's bytes contradicts
  // it.
  if (restoreInvariant_ && restore.err.find("the slot is as it was") != std::string::npos && written.any())
    fail("--restore said " + slot + " is as it was, but it holds the snapshot's " +
         (written.savedGame ? "saved game" : "comment file") + ": " + restore.err);
}

void Invariants::afterRestoreAndNextRun(const RestoreRun& restore) {
  const SlotFiles now = slotFilesOf(world_, restore.slot);
  const Written written = writtenBy(restore, now);
  // Checked again because the next run may itself have changed the slot while settling an
  // interrupted restore.
  replacedRecorded(restore, now, written);
  // From here on the restore must be all or nothing: the slot may hold the whole snapshot or none
  // of its new bytes. With the snapshot's saved game beside the old comment, written.any() is true
  // while now differs from the snapshot, which is the mixed state reported below.
  if (!restoreInvariant_) return;
  // (A file the game could not flush may come back from a crash as
  // anything: the restore rightly leaves a file it finds so changed.)
  if (written.any() && now != restore.snapshot && !(restore.cutShort && restore.shakySlot))
    fail("--restore left slot " + std::to_string(restore.slot) + " mixed (" +
         (restore.cutShort ? "cut short" : "status " + std::to_string(restore.status)) +
         "), and the next run " + "did not settle it: it holds " + described(now) + "; before, " +
         described(restore.before) + "; the snapshot's, " + described(restore.snapshot));
  // One of its temporaries in the save folder goes by its name and age: a
  // run cannot tell one a run stopped left from one another run is writing.
  for (const auto& [name, bytes] : world_.disk.entries(world_.saves))
    if (bytes && isTemporaryFileName(name) &&
        world_.nowNs() - world_.disk.stat(world_.saves / name).stamp.modifiedNs >=
            std::chrono::nanoseconds(staleTemporaryAge).count())
      fail("a temporary file of --restore older than " + std::to_string(staleTemporaryAge.count()) +
           " minutes outlived the next run: " + name);
  // Age does not matter here, unlike in the save folder: a temporary folder left under damaged is
  // a finding however new it is.
  for (const auto& [name, bytes] : world_.disk.entries(world_.journal / "damaged"))
    if (!bytes && Journal::isTemporaryName(name))
      fail("a temporary folder of the damaged saves --restore keeps outlived the next run: damaged/" + name);
}

}  // namespace km::sim
