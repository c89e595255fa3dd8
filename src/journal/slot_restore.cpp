// A snapshot's files read back and written into its slot, all or none.
#include "journal/slot_restore.h"

#include <memory>

#include "journal/restore_files.h"
#include "journal/restore_intent.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/files/temporary_names.h"
#include "runtime/signals/temporary_paths.h"
#include "runtime/text/sha256.h"

namespace km {

namespace fs = std::filesystem;

namespace {

std::string nameOf(const fs::path& path) { return utf8OfPath(path.filename()); }

// Whether the file at change's place is still what was read there.
bool stillAsRead(FileSystem& files, const SlotChange& change) {
  // Catches a file that appeared, vanished or was rewritten since slotChange looked: a place found
  // empty must still be empty, and one that held a file must hold a regular file with the same
  // stamp.
  FileInfo info = files.stat(change.path);
  if (!change.old) return info.kind == FileKind::missing;
  return info.kind == FileKind::regular && info.stamp == change.oldStamp;
}

}  // namespace

KeptFiles readKeptFiles(const Journal& journal, const JournalEntry& entry) {
  return {journal.savedGameBytesOf(entry), journal.commentOf(entry)};
}

std::optional<std::string> fileNotAsKept(const JournalEntry& entry, const KeptFiles& kept) {
  const SnapshotFacts& facts = entry.facts;
  // The length is compared first, so the hash is worked out only for bytes of the right length. A
  // snapshot recorded without hashes is judged by length alone.
  if (static_cast<long long>(kept.savedGame.size()) != facts.bytes ||
      (facts.sha256 && sha256Hex(kept.savedGame) != *facts.sha256))
    return facts.file;
  // The facts hold no length for the comment file, so only its hash can tell, and only when both
  // the text and the hash are there.
  if (kept.comment && facts.commentSha256 && sha256Hex(*kept.comment) != *facts.commentSha256)
    return facts.commentFile;
  return std::nullopt;
}

SlotChange slotChange(FileSystem& files, const fs::path& folder, bool savedGame, const std::string& name,
                      std::optional<std::string> bytes) {
  std::optional<std::string> found = files.findFile(folder, name);
  SlotChange change;
  change.savedGame = savedGame;
  change.path = folder / pathFromUtf8(found.value_or(name));
  change.bytes = std::move(bytes);
  // With old left empty, the change says that no file was there, and stillAsRead will insist on
  // that before the new file goes in.
  if (!found) return change;
  WholeFile file = files.readWhole(change.path, Writers::refused);
  // The file can go between the search and the read; that counts as no file too.
  if (!file.exists) return change;
  // Held open by the game (Windows tells), or written as it was read: the game is saving.
  change.inUse = file.inUse;
  change.writtenWhileRead = !file.inUse && !file.heldStill();
  change.old = std::move(file.bytes);
  // The stamp from the end of the read belongs to the bytes just taken. oldKept stays empty here
  // and is for the caller to fill once the journal holds old.
  change.oldStamp = file.after;
  change.oldAccess = files.stat(change.path).access;
  return change;
}

SlotWriteEnd writeSlotFiles(FileSystem& files, const fs::path& folder, const fs::path& journal,
                            const std::string& snapshot, const std::vector<SlotChange>& changes) {
  EndRequestsDeferred deferred;  // a Ctrl+C waits until the slot is whole, one way or the other
  SlotWriteEnd end;
  RestoreIntent intent{snapshot, intentFolderOf(folder), {}};
  // hand runs parallel to changes: hand[i] describes changes[i], and the loops below use one index
  // for both.
  std::vector<FileInHand> hand;
  for (const SlotChange& change : changes) {
    FileInHand file;
    file.path = change.path;
    file.temporary = temporaryPathFor(change.path, files.randomNumber());
    file.savedGame = change.savedGame;
    // A change without bytes leaves target empty, which marks a file that is to go.
    if (change.bytes) file.target = digestOf(*change.bytes);
    if (change.old) file.old = digestOf(*change.old);
    file.oldAccess = change.oldAccess;
    file.oldKept = change.oldKept;
    // Refers to the caller's change instead of copying its bytes, so changes must outlive hand,
    // and it may be called only where old is set.
    file.oldBytes = [&change] { return *change.old; };
    intent.files.push_back({nameOf(file.path), nameOf(file.temporary), file.savedGame, file.target, file.old,
                            file.oldKept, file.oldAccess});
    hand.push_back(std::move(file));
  }
  auto stopped = [&](const RuntimeError& error) {
    end.kind = SlotWriteEnd::Kind::asItWas;
    end.why = error.what();
    return end;
  };

  try {
    // Every place is checked before anything is written, so a second file that cannot be replaced
    // stops the restore while the first is still untouched.
    for (const SlotChange& change : changes) files.checkReplaceable(change.path);
  } catch (const RuntimeError& error) {
    stopped(error);
    end.kind = SlotWriteEnd::Kind::refused;
    return end;
  }
  try {
    // Written before the first temporary, so that a kill at any later point leaves a record of the
    // names and digests to go by.
    writeIntent(files, journal, intent);
  } catch (const RuntimeError& error) {
    return stopped(error);
  }
  try {
    // All temporaries are written before the first rename, so a full disk is met while the slot
    // still holds its old files. A file that is only to go needs none.
    for (size_t at = 0; at < changes.size(); ++at)
      if (changes[at].bytes)
        writeTemporary(files, hand[at].temporary, hand[at].path, *changes[at].bytes,
                       changes[at].old ? std::optional(changes[at].oldAccess) : std::nullopt);
  } catch (const RuntimeError& error) {
    // The intent holds the temporaries' names, so it stays for as long as one of them is left.
    if (!temporaryLeft(files, hand)) removeIntent(files, journal);
    return stopped(error);
  }

  size_t done = 0;  // the files that may be replaced
  try {
    for (; done < changes.size(); ++done) {
      const SlotChange& change = changes[done];
      // Checked right before each replacement, not once for all, to keep the time short in which a
      // write could be missed. If the second of two files has changed, done stays at 1 and only
      // the first is put back.
      if (!stillAsRead(files, change)) {
        end.kind = SlotWriteEnd::Kind::changed;
        end.changed = nameOf(change.path);
        break;
      }
      if (change.bytes)
        files.renameReplacing(hand[done].temporary, change.path);
      else
        removeFile(files, change.path);
    }
  } catch (const RuntimeError& error) {
    stopped(error);
    ++done;  // the one that failed too: what it holds tells
  }
  // The kind is still written only when the loop got through every change: both a changed file and
  // a failure have set another.
  if (end.kind == SlotWriteEnd::Kind::written) {
    try {
      files.flushFolder(folder);
    } catch (const RuntimeError& error) {
      // The intent stays: the next run finds the files in place, or not.
      end.kind = SlotWriteEnd::Kind::notFlushed;
      end.why = error.what();
      return end;
    }
    // Only after the flush: were the intent removed earlier, a power cut could undo a rename with
    // no record left of it.
    removeIntent(files, journal);
    return end;
  }
  // Covers the first done files only; the rest were not touched. When it succeeds, the kind set
  // above, changed or asItWas, stands as the answer. When it fails, the intent is left in the
  // journal.
  if (std::optional<std::string> failure = putBackAll(files, folder, hand, done)) {
    end.kind = SlotWriteEnd::Kind::mixed;
    end.putBack = *failure;
    end.holds = whatIsWhere(files, hand);
    return end;
  }
  if (!temporaryLeft(files, hand)) removeIntent(files, journal);
  return end;
}

}  // namespace km
