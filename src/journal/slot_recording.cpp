// A slot of the save folder recorded into the journal when its bytes are new.
#include "journal/slot_recording.h"

#include <optional>

#include "journal/interrupted_restore.h"
#include "savedgame/slot_files.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"
#include "runtime/screen/cp437.h"
#include "savedgame/side_layout.h"

namespace km {

namespace {

// A slot file read whole for a snapshot.
struct SlotFile {
  std::string name;  // as found in the folder
  WholeFile file;
};

SlotOutcome failed(std::string problem) {
  SlotOutcome outcome;
  outcome.kind = SlotOutcome::Kind::failed;
  outcome.problem = std::move(problem);
  return outcome;
}

}  // namespace

RecordingPass::RecordingPass(FileSystem& disk, std::filesystem::path folder, Edition edition,
                             Journal& journal, std::optional<std::unique_ptr<FileLock>> held)
    : disk_(disk),
      folder_(std::move(folder)),
      edition_(std::move(edition)),
      journal_(journal),
      files_(FolderIndex::unlisted()) {
  // The save folder in one listing: its regular files, and what stands
  // where a slot file may be looked for that is none (a pipe, a device).
  std::vector<std::string> files;
  std::vector<std::string> restoreTemporaries;  // a restore's temporary files, left by one that was stopped
  if (std::optional<std::vector<FolderEntry>> entries = disk_.list(folder_)) {
    for (FolderEntry& entry : *entries) {
      if (entry.kind != FileKind::regular)
        specials_.push_back(std::move(entry));
      else if (isRestoreTemporary(entry.name))
        restoreTemporaries.push_back(std::move(entry.name));
      else
        files.push_back(std::move(entry.name));
    }
  }
  files_ = FolderIndex(std::move(files));
  // Under the lock, a fresh look: what another recorder added meanwhile is seen.
  lock_ = held ? std::move(*held) : journal_.lockIfThere();
  locked_ = lock_ != nullptr;
  journal_.listAgain();
  journal_.removeStaleTemporaries(locked_);
  journal_.removeDamagedTemporaries(locked_);
  if (held) return;
  // A restore stopped part way is settled before its slot is looked at.
  InterruptedRestore restore = settleInterruptedRestore(disk_, journal_, folder_, locked_);
  if (locked_)
    for (const std::string& name : removeRestoreTemporaries(disk_, folder_, restoreTemporaries))
      restore.lines.push_back(
          "removed " + shownText(name) +
          " from the save folder: a temporary file a restore that was stopped left there");
  for (const std::string& line : restore.lines) journal_.note(line);
  if (!restore.lines.empty()) files_ = FolderIndex(disk_.fileNames(folder_));
}

RecordingPass::~RecordingPass() = default;

bool RecordingPass::holdsBytes(const std::optional<JournalEntry>& newest, const std::string& savedGame,
                               const std::string& comment) {
  if (!newest) return false;
  try {
    return journal_.savedGameBytesOf(*newest) == savedGame && journal_.commentOf(*newest) == comment;
  } catch (const RuntimeError& error) {
    // The disk failed this time, or another program holds the file: the
    // slot is tried again.
    if (!tellsWhatIsThere(error) || heldByAnotherProgram(error)) throw;
    // A snapshot whose files are gone or cannot be read holds nothing for
    // sure: the slot is kept again, whole.
    journal_.note(newest->name.folderName() + " in the journal cannot be read back (" + error.what() +
                  "); its slot is recorded again");
    return false;
  }
}

void RecordingPass::noteClock(WallClock::time_point now) {
  if (clockNoted_) return;
  clockNoted_ = true;
  std::optional<SnapshotName> latest = journal_.latest();
  if (latest && compactUtcText(now) < latest->recorded)
    journal_.note("the journal holds a snapshot from the future (recorded " + latest->recorded +
                  "): the clock may be wrong; new snapshots are named after it");
}

SlotOutcome RecordingPass::record(int slot, WallClock::time_point now) {
  // The file of the slot named `expected` (letter case aside); nothing when
  // there is none, or it is empty: an empty file is no file, as everywhere
  // in the program. Not read while another program has it open for
  // writing, where the system tells (the game saving it).
  auto read = [&](const std::string& expected) -> std::optional<SlotFile> {
    std::optional<std::string> found = files_.find(expected);
    if (!found) return std::nullopt;
    WholeFile file = disk_.readWhole(folder_ / pathFromUtf8(*found), Writers::refused);
    if (!file.exists || (file.bytes.empty() && !file.inUse)) return std::nullopt;
    return SlotFile{*found, std::move(file)};
  };
  // A slot the catalogue does not list: said when what stands in the
  // file's place is no regular file.
  auto notListed = [&](const std::string& expected, const char* notWhat) {
    SlotOutcome outcome;
    if (const FolderEntry* special = findEntry(specials_, expected)) {
      outcome.kind = SlotOutcome::Kind::notAFile;
      outcome.problem = "slot " + std::to_string(slot) + ": " + special->name + " is " +
                        fileKindWords(special->kind) + ", not " + notWhat;
    }
    return outcome;
  };
  std::optional<SlotFile> comment;
  std::optional<SlotFile> saved;
  try {
    comment = read(commentFileName(edition_, slot));
    if (!comment) return notListed(commentFileName(edition_, slot), "a comment file");
    saved = read(savedGameFileName(edition_, slot));
    if (!saved) return notListed(savedGameFileName(edition_, slot), "a saved game");
  } catch (const RuntimeError& error) {
    return failed(std::string(error.what()) + "; not recorded");
  }
  for (const SlotFile* file : {&*saved, &*comment}) {
    if (file->file.inUse) return failed(file->name + ": " + heldForWritingWords + "; not recorded");
    if (!file->file.heldStill()) return failed(file->name + ": " + changedWhileReadWords + "; not recorded");
  }
  const std::string& bytes = saved->file.bytes;
  if (static_cast<long long>(bytes.size()) < savedGameBytesNeeded)
    return failed(saved->name + ": cut short (" + std::to_string(bytes.size()) + " bytes, a saved game has " +
                  std::to_string(savedGameBytesNeeded) + "); not recorded");

  const std::string stem = slotFileStemOf(saved->name);
  auto keptAlready = [&] {
    return holdsBytes(journal_.newestOf(edition_.optionName, slot, stem), bytes, comment->file.bytes);
  };
  auto cannotRecord = [&](const RuntimeError& error) {
    return failed(saved->name + ": cannot record it in " + utf8OfPath(journal_.folder()) + ": " +
                  error.wordsAfter(journal_.folder()));
  };
  try {
    noteClock(now);
    if (keptAlready()) return {SlotOutcome::Kind::unchanged, {}, {}, {}};
  } catch (const RuntimeError& error) {
    return cannotRecord(error);
  }
  bool lockedNow = false;
  if (!locked_) {
    // The journal was not there when the pass began: made and locked now,
    // and looked at again, for another recorder may have begun it.
    try {
      lock_ = journal_.lock();
    } catch (const RuntimeError& error) {
      SlotOutcome outcome;
      outcome.kind = SlotOutcome::Kind::noJournal;
      outcome.problem = utf8OfPath(journal_.folder()) + ": the journal cannot be made: " + error.what();
      return outcome;
    }
    locked_ = lockedNow = true;
    journal_.listAgain();
  }
  try {
    if (lockedNow && keptAlready()) return {SlotOutcome::Kind::unchanged, {}, {}, {}};
    NewSnapshot snapshot;
    snapshot.recorded = now;
    snapshot.stem = stem;
    snapshot.facts.edition = edition_.optionName;
    snapshot.facts.slot = slot;
    snapshot.facts.title =
        cp437TextUtf8(slotTitleFrom(comment->file.bytes.substr(0, commentRecordLength), slotTitleWidth));
    snapshot.facts.modified = isoUtcText(timeOfUnixNs(saved->file.before.modifiedNs));
    snapshot.facts.bytes = static_cast<long long>(bytes.size());
    snapshot.facts.file = saved->name;
    snapshot.facts.commentFile = comment->name;
    snapshot.savedGame = bytes;
    snapshot.comment = comment->file.bytes;
    // The journal's order is the order of recording, whatever the clock says.
    snapshot.after = journal_.latest();
    SlotOutcome outcome;
    outcome.kind = SlotOutcome::Kind::recorded;
    outcome.fileName = saved->name;
    outcome.snapshot = journal_.add(std::move(snapshot));
    return outcome;
  } catch (const RuntimeError& error) {
    return cannotRecord(error);
  }
}

}  // namespace km
