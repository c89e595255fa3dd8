// A snapshot written back into the save folder, once what it replaces is in
// the journal.
#include "shell/restore_command.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "journal/slot_recording.h"
#include "journal/interrupted_restore.h"
#include "journal/slot_restore.h"
#include "journal/snapshot_reference.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/files/temporary_names.h"
#include "runtime/text/shown_text.h"
#include "savedgame/side_layout.h"
#include "savedgame/slot_files.h"

namespace km {

namespace fs = std::filesystem;

namespace {

constexpr const char* prefix = "kestrelmark: ";
constexpr const char* besideIt = " (--to another slot restores the snapshot beside it)";

// A reason the restore stops before it writes anything: the line for err.
struct Refusal {
  std::string line;
};

std::string shownPath(const fs::path& path) { return shownText(utf8OfPath(path)); }
std::string nameOf(const fs::path& path) { return utf8OfPath(path.filename()); }

// The line of a slot file the game may be saving: why, and what to do.
std::string gameSavingLine(const fs::path& path, const char* why) {
  return shownText(nameOf(path)) + ": " + why + "; nothing restored (run it again once the game has saved)";
}

// The snapshot options name, of options.edition (snapshot_reference.h).
JournalEntry chosenSnapshot(const Journal& journal, const Options& options) {
  ResolvedSnapshot resolved = resolveSnapshot(journal, options.edition, options.restored);
  if (!resolved.entry) throw Refusal{resolved.problem};
  return std::move(*resolved.entry);
}

// The snapshot's files, as it kept them: its sizes and hashes checked.
KeptFiles keptFilesOf(const Journal& journal, const JournalEntry& entry) {
  KeptFiles kept = readKeptFiles(journal, entry);
  if (std::optional<std::string> damaged = fileNotAsKept(entry, kept))
    throw Refusal{"snapshot " + shownText(entry.name.folderName()) + " is damaged: " + shownText(*damaged) +
                  " is not the file that was kept; nothing restored (--verify tells more; --history " +
                  std::to_string(entry.facts.slot) + " lists the slot's other snapshots)"};
  return kept;
}

// path, absolute and in its normal form, without a closing separator.
fs::path normalPath(const fs::path& path) {
  fs::path normal = fs::absolute(path).lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();
}

bool isInside(const fs::path& path, const fs::path& folder) {
  auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

// A restore writes into the save folder and records into the journal: the
// one must not lie in the other, nor either in a snapshot, which is never
// changed.
void checkPlaces(FileSystem& files, const fs::path& journal, const fs::path& folder) {
  auto holdsFile = [&](const fs::path& path) {
    try {
      return files.stat(path).kind == FileKind::regular;
    } catch (const RuntimeError&) {
      return false;
    }
  };
  const fs::path journalPath = normalPath(journal), folderPath = normalPath(folder);
  if (isInside(folderPath, journalPath) || holdsFile(folder / snapshotFactsName) ||
      holdsFile(folder / Journal::lockFileName))
    throw Refusal{"the save folder " + shownPath(folder) + " is inside a journal (" + shownPath(journal) +
                  " or a snapshot of one); nothing restored (--dir the game's own save folder)"};
  for (fs::path up = journal.lexically_normal(); up.has_relative_path(); up = up.parent_path())
    if (parseSnapshotName(nameOf(up)) && holdsFile(up / snapshotFactsName))
      throw Refusal{"the journal " + shownPath(journal) + " is inside the snapshot " + shownPath(up) +
                    "; nothing restored (--journal the journal's own folder)"};
}

// Where the journal keeps a snapshot's file: "<folder name>/<file>".
std::string keptPathOf(const JournalEntry& entry, bool savedGame) {
  return entry.name.folderName() + "/" +
         (savedGame ? entry.facts.file : entry.facts.commentFile.value_or(""));
}

// The slot's files, as recorded (or found already in) the snapshot entry:
// read back, they must be the very bytes the restore found, else the game
// wrote them in between.
void keptIn(const Journal& journal, const JournalEntry& entry, std::vector<SlotChange>& changes) {
  KeptFiles kept;
  try {
    kept = readKeptFiles(journal, entry);
  } catch (const RuntimeError& error) {
    throw Refusal{"the save it would replace cannot be read back from " + entry.name.folderName() +
                  " in the journal (" + shownText(error.what()) +
                  "); nothing restored (run it again once that is mended)"};
  }
  for (SlotChange& change : changes) {
    if (!change.old) continue;
    const std::optional<std::string> copy = change.savedGame ? std::optional(kept.savedGame) : kept.comment;
    if (copy != change.old) throw Refusal{gameSavingLine(change.path, changedWhileReadWords)};
    change.oldKept = keptPathOf(entry, change.savedGame);
  }
}

// The slot's two files as they are now, each to hold the snapshot's; the
// comment file to go where the snapshot has none (so that the slot holds
// what the snapshot does), and left out where neither has one.
std::vector<SlotChange> slotChangesFor(FileSystem& files, const Options& options, const JournalEntry& entry,
                                       KeptFiles kept, int target) {
  const bool ownSlot = target == entry.facts.slot;
  const std::string savedName = ownSlot ? entry.facts.file : savedGameFileName(options.edition, target);
  const std::string commentName = ownSlot && entry.facts.commentFile
                                      ? *entry.facts.commentFile
                                      : commentFileNameOf(slotFileStemOf(savedName));
  std::vector<SlotChange> changes;
  try {
    changes.push_back(slotChange(files, options.folder, false, commentName, std::move(kept.comment)));
    changes.push_back(slotChange(files, options.folder, true, savedName, std::move(kept.savedGame)));
  } catch (const RuntimeError& error) {
    throw Refusal{shownText(error.what()) + "; it cannot be kept in the journal, so nothing restored" +
                  besideIt};
  }
  if (!changes.front().bytes && !changes.front().old) changes.erase(changes.begin());
  for (const SlotChange& change : changes)
    if (change.inUse || change.writtenWhileRead)
      throw Refusal{gameSavingLine(change.path, change.inUse ? heldForWritingWords : changedWhileReadWords)};
  return changes;
}

// A saved game cut short, kept with the slot's comment file in damaged/:
// no snapshot, but nothing is lost all the same. The words for the line.
std::string keepDamaged(Journal& journal, const Options& options, int target, WallClock::time_point now,
                        std::vector<SlotChange>& changes) {
  const SlotChange& saved = changes.back();
  DamagedSave damaged{now,
                      slotFileStemOf(nameOf(saved.path)),
                      options.edition.optionName,
                      target,
                      nameOf(saved.path) + ": cut short (" + std::to_string(saved.old->size()) +
                          " bytes, a saved game has " + std::to_string(savedGameBytesNeeded) + ")",
                      {}};
  for (const SlotChange& change : changes)
    if (change.old && !change.old->empty()) damaged.files.emplace_back(nameOf(change.path), *change.old);
  std::string keptAs;
  try {
    keptAs = journal.keepDamaged(damaged);
  } catch (const RuntimeError& error) {
    throw Refusal{shownText(damaged.why) + "; it cannot be kept in the journal (" + shownText(error.what()) +
                  "), so nothing restored" + besideIt};
  }
  for (SlotChange& change : changes)
    if (change.old && !change.old->empty()) change.oldKept = keptAs + "/" + nameOf(change.path);
  return "the save it replaced, cut short, kept in the journal as " + shownText(keptAs);
}

// What the slot holds now, into the journal before anything is replaced:
// recorded as --record records it, or, cut short, kept as a damaged save.
// Each change learns where its old bytes are kept. The words for the line.
std::string keepWhatItReplaces(Journal& journal, RecordingPass& pass, const Options& options,
                               const JournalEntry& entry, int target, WallClock::time_point now,
                               std::vector<SlotChange>& changes) {
  const SlotChange& saved = changes.back();
  const std::string shownFile = shownText(nameOf(saved.path));
  if (saved.old && !saved.old->empty() && static_cast<long long>(saved.old->size()) < savedGameBytesNeeded)
    return keepDamaged(journal, options, target, now, changes);
  SlotOutcome outcome = pass.record(target, now);
  switch (outcome.kind) {
    case SlotOutcome::Kind::failed:
    case SlotOutcome::Kind::noJournal:
      throw Refusal{shownText(outcome.problem) + "; nothing restored (run it again once that is mended)"};
    case SlotOutcome::Kind::notAFile:  // a folder or a pipe in a slot file's place is never replaced
      throw Refusal{shownText(outcome.problem) + "; nothing restored" + besideIt};
    case SlotOutcome::Kind::recorded:
      if (std::optional<JournalEntry> recorded = journal.snapshotNamed(outcome.snapshot)) {
        keptIn(journal, *recorded, changes);
        return "the save it replaced recorded as " + outcome.snapshot;
      }
      break;
    case SlotOutcome::Kind::unchanged:
      if (std::optional<JournalEntry> newest =
              journal.newestOf(options.edition.optionName, target, slotFileStemOf(nameOf(saved.path)))) {
        keptIn(journal, *newest, changes);
        return "the save it replaced recorded as " + newest->name.folderName();
      }
      break;
    case SlotOutcome::Kind::notListed:
      // Not a slot --record keeps (no title, or no saved game): only files
      // that are missing, empty or already the snapshot's may go.
      for (SlotChange& change : changes) {
        if (!change.old || change.old->empty()) continue;
        if (change.old != change.bytes)
          throw Refusal{shownText(nameOf(change.path)) + " cannot be recorded first (the slot has no " +
                        (change.savedGame ? "title" : "saved game") +
                        "); nothing restored (move it out of the save folder first, or --to another slot)"};
        change.oldKept = keptPathOf(entry, change.savedGame);
      }
      return "the slot held no save";
  }
  throw Refusal{"the journal lost the snapshot of " + shownFile + "; nothing restored"};
}

// The line for how writing the slot ended, and the status.
int toldEnd(const SlotWriteEnd& end, RecordingPass& pass, int target, WallClock::time_point now,
            const std::string& restored, std::ostream& out, std::ostream& err) {
  switch (end.kind) {
    case SlotWriteEnd::Kind::written:
      out << restored << "\n";
      return 0;
    case SlotWriteEnd::Kind::notFlushed:
      err << prefix << restored << ", but it may not be on the disk yet: " << shownText(end.why) << "\n";
      return 1;
    case SlotWriteEnd::Kind::refused:
      err << prefix << shownText(end.why) << "; the slot is as it was" << besideIt << "\n";
      return 1;
    case SlotWriteEnd::Kind::asItWas:
      err << prefix << shownText(end.why) << "; the slot is as it was\n";
      return 1;
    case SlotWriteEnd::Kind::mixed:
      err << prefix << shownText(end.why) << "; putting the slot back failed too (" << shownText(end.putBack)
          << "): " << end.holds << "; the next run of kestrelmark puts it back\n";
      return 1;
    case SlotWriteEnd::Kind::changed:
      break;
  }
  // The game saved: its save is the one to keep.
  SlotOutcome again = pass.record(target, now);
  std::string kept;
  switch (again.kind) {
    case SlotOutcome::Kind::recorded:
      kept = "its new save recorded as " + again.snapshot;
      break;
    case SlotOutcome::Kind::unchanged:
      kept = "its save is in the journal already";
      break;
    case SlotOutcome::Kind::notListed:
      kept = "it is no slot --record keeps now (a saved game without a title, or a title without one)";
      break;
    case SlotOutcome::Kind::notAFile:
    case SlotOutcome::Kind::failed:
    case SlotOutcome::Kind::noJournal:
      kept = "its new save is not recorded yet (" + shownText(again.problem) +
             "): --record records it once the game has saved";
      break;
  }
  err << prefix << shownText(end.changed)
      << " was written while it was being restored (the game saved it): nothing restored, the slot is as the "
         "game left it; "
      << kept << "\n";
  return 1;
}

// The temporary files of ours a run that was stopped left in the save
// folder, removed: a restore's, under the journal's lock (lockHeld), which
// every restore holds while it writes them; any other (a report's) once it
// is surely stale. From one listing, whose failure is a RuntimeError.
std::vector<std::string> removeLeftTemporaries(FileSystem& files, const fs::path& folder, bool lockHeld) {
  std::vector<std::string> names = files.fileNames(folder);
  std::vector<std::string> removed =
      lockHeld ? removeRestoreTemporaries(files, folder, names) : std::vector<std::string>();
  for (const std::string& name : names) {
    if (!isTemporaryFileName(name) || (lockHeld && isRestoreTemporary(name))) continue;
    const fs::path path = folder / pathFromUtf8(name);
    try {
      if (files.nowNs() - files.stat(path).stamp.modifiedNs >
              std::chrono::nanoseconds(staleTemporaryAge).count() &&
          files.deleteFile(path))
        removed.push_back(name);
    } catch (const RuntimeError&) {
      // Not looked at: left for a later run.
    }
  }
  std::sort(removed.begin(), removed.end());
  return removed;
}

}  // namespace

bool settleStoppedRestore(FileSystem& files, const Options& options, std::ostream& err) {
  Journal journal(files, journalFolder(options));
  InterruptedRestore interrupted = settleInterruptedRestore(files, journal, options.folder);
  for (const std::string& line : interrupted.lines) err << prefix << line << "\n";
  return interrupted.settled;
}

int runRestore(FileSystem& files, const Options& options, WallClock::time_point now, std::ostream& out,
               std::ostream& err) {
  Journal journal(files, journalFolder(options));
  try {
    // Under the journal's lock, held until the slot is written (so that no
    // other run records or restores the slot meanwhile): a restore stopped
    // part way first, then what stands in the way.
    std::unique_ptr<FileLock> lock = journal.lockIfThere();
    InterruptedRestore interrupted =
        settleInterruptedRestore(files, journal, options.folder, lock != nullptr);
    if (!interrupted.settled) interrupted.lines.back() += "; nothing restored until it is";
    for (const std::string& line : interrupted.lines) err << prefix << line << "\n";
    if (!interrupted.settled) return 1;
    checkPlaces(files, journal.folder(), options.folder);
    for (const std::string& name : removeLeftTemporaries(files, options.folder, lock != nullptr))
      err << prefix << "removed " << shownText(name)
          << " from the save folder: a temporary file a run of kestrelmark that was stopped left there\n";

    const JournalEntry entry = chosenSnapshot(journal, options);
    const int target = options.restoreTo.value_or(entry.facts.slot);
    std::vector<SlotChange> changes =
        slotChangesFor(files, options, entry, keptFilesOf(journal, entry), target);

    RecordingPass pass(files, options.folder, options.edition, journal, std::move(lock));
    std::string replaced = keepWhatItReplaces(journal, pass, options, entry, target, now, changes);
    if (changes.front().old && !changes.front().bytes)
      replaced +=
          "; " + shownText(nameOf(changes.front().path)) + " removed, as the snapshot has no comment file";
    const std::string restored = shownText(nameOf(changes.back().path)) + " restored from " +
                                 entry.name.folderName() + " (" + replaced + ")";
    SlotWriteEnd end =
        writeSlotFiles(files, options.folder, journal.folder(), entry.name.folderName(), changes);
    return toldEnd(end, pass, target, now, restored, out, err);
  } catch (const Refusal& refusal) {
    err << prefix << refusal.line << "\n";
  } catch (const RuntimeError& error) {  // before anything is written
    err << prefix << shownText(error.what()) << "; nothing restored\n";
  }
  return 1;
}

}  // namespace km
