// A snapshot's files read back and written into its slot, all or none.
#include "journal/slot_restore.h"

#include <functional>
#include <memory>
#include <string_view>

#include "journal/restore_intent.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/files/temporary_names.h"
#include "runtime/signals/temporary_paths.h"
#include "runtime/text/sha256.h"
#include "runtime/text/shown_text.h"

namespace km {

namespace fs = std::filesystem;

namespace {

std::string nameOf(const fs::path& path) { return utf8OfPath(path.filename()); }

// One file of a restore in hand, as writing it, putting it back and the
// next run's settling all see it.
struct FileInHand {
  fs::path path;
  fs::path temporary;  // beside it, for the new bytes and, when it is put back, the old
  bool savedGame = false;
  std::optional<FileDigest> target;  // nothing: it goes
  std::optional<FileDigest> old;     // nothing: there was no file
  FileAccess oldAccess;
  std::string oldKept;
  std::function<std::string()> oldBytes;  // read where they are kept
};

// What a file holds now: what the restore puts there, what it held before
// (both, when they are alike), or neither (written since by another program).
struct FileNow {
  bool isTarget = false;
  bool isOld = false;
};

FileNow fileNow(FileSystem& files, const FileInHand& file) {
  WholeFile now = files.readWhole(file.path);
  std::optional<FileDigest> digest;
  if (now.exists) digest = digestOf(now.bytes);
  auto holds = [&](const std::optional<FileDigest>& wanted) { return wanted ? digest == wanted : !digest; };
  return {holds(file.target), holds(file.old)};
}

// Creates temporary holding bytes, given access first when there is one,
// flushed and closed. A failure deletes it again, and is told of path.
void writeTemporary(FileSystem& files, const fs::path& temporary, const fs::path& path,
                    const std::string& bytes, const std::optional<FileAccess>& access) {
  std::unique_ptr<OutputFile> file;
  try {
    file = files.openFile(temporary, OutputMode::createNew);
  } catch (const RuntimeError& error) {
    throw error.about(path);  // told of the file the temporary stands for
  }
  try {
    if (access) file->setAccess(*access);
    file->write(bytes);
    file->flush();
    file->close();
  } catch (const RuntimeError& error) {
    file.reset();
    files.deleteFile(temporary);
    throw error.about(path);  // told of the file the temporary stands for
  }
}

void removeFile(FileSystem& files, const fs::path& path) {
  if (!files.deleteFile(path) && files.stat(path).kind != FileKind::missing)
    raiseError(errPathAccess, atWriteFile, FileFailure{path, "cannot remove it"});
}

// The file's old bytes back in its place, or no file where there was none.
void putBack(FileSystem& files, const FileInHand& file) {
  if (!file.old) {
    removeFile(files, file.path);
    return;
  }
  writeTemporary(files, file.temporary, file.path, file.oldBytes(), file.oldAccess);
  try {
    files.renameReplacing(file.temporary, file.path);
  } catch (const RuntimeError&) {
    files.deleteFile(file.temporary);
    throw;
  }
}

// Deletes every temporary of the restore; the name of one still there
// (its delete refused), when there is one: the intent then stays, so that
// a later run removes it.
std::optional<std::string> temporaryLeft(FileSystem& files, const std::vector<FileInHand>& hand) {
  std::optional<std::string> left;
  for (const FileInHand& file : hand) {
    if (files.deleteFile(file.temporary)) continue;
    try {
      if (files.stat(file.temporary).kind == FileKind::missing) continue;
    } catch (const RuntimeError&) {
    }
    left = nameOf(file.temporary);
  }
  return left;
}

// Every temporary gone first (the room the old bytes need), then each of
// the first `count` files that holds what the restore put there given its
// old bytes back, last to first; a file written since is left. Then the
// folder flushed. The first failure, when there is one.
std::optional<std::string> putBackAll(FileSystem& files, const fs::path& folder,
                                      const std::vector<FileInHand>& hand, size_t count) {
  for (const FileInHand& file : hand) files.deleteFile(file.temporary);
  std::optional<std::string> failure;
  for (size_t at = count; at-- > 0;) {
    try {
      FileNow now = fileNow(files, hand[at]);
      if (now.isTarget && !now.isOld) putBack(files, hand[at]);
    } catch (const RuntimeError& error) {
      if (!failure) failure = error.what();
    }
  }
  try {
    files.flushFolder(folder);
  } catch (const RuntimeError& error) {
    if (!failure) failure = error.what();
  }
  return failure;
}

// Which file holds what, for a line: "SAVE008.CMT holds the snapshot's
// comment file, SAVE008.DAT its old saved game (kept in the journal as ...)".
std::string whatIsWhere(FileSystem& files, const std::vector<FileInHand>& hand) {
  std::string words;
  for (const FileInHand& file : hand) {
    const std::string name = shownText(nameOf(file.path));
    const std::string kind = file.savedGame ? "saved game" : "comment file";
    if (!words.empty()) words += ", ";
    try {
      FileNow now = fileNow(files, file);
      if (now.isOld && file.old)
        words +=
            name + " holds its old " + kind + " (kept in the journal as " + shownText(file.oldKept) + ")";
      else if (now.isOld)
        words += name + " is not there, as before";
      else if (now.isTarget && file.target)
        words += name + " holds the snapshot's " + kind;
      else if (now.isTarget)
        words += name + " is removed (the snapshot has none)";
      else
        words += name + " holds what another program wrote since";
    } catch (const RuntimeError& error) {
      words += name + " cannot be read (" + shownText(error.what()) + ")";
    }
  }
  return words;
}

// Whether the file at change's place is still what was read there.
bool stillAsRead(FileSystem& files, const SlotChange& change) {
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
  if (static_cast<long long>(kept.savedGame.size()) != facts.bytes ||
      (facts.sha256 && sha256Hex(kept.savedGame) != *facts.sha256))
    return facts.file;
  if (kept.comment && facts.commentSha256 && sha256Hex(*kept.comment) != *facts.commentSha256)
    return facts.commentFile;
  return std::nullopt;
}

std::vector<std::string> removeLeftRestoreTemporaries(FileSystem& files, const fs::path& folder) {
  constexpr size_t markLength = std::string_view(".kestrel-0123456789abcdef.tmp").size();
  std::vector<std::string> removed;
  try {
    for (const std::string& name : files.fileNames(folder)) {
      if (!isTemporaryFileName(name) || name.size() <= markLength + 1) continue;
      // A slot file's: what it stands for ends as a saved game or a comment file does.
      const std::string standsFor = foldCase(name.substr(1, name.size() - 1 - markLength));
      if (!standsFor.ends_with(".dat") && !standsFor.ends_with(".cmt")) continue;
      if (files.deleteFile(folder / pathFromUtf8(name))) removed.push_back(name);
    }
  } catch (const RuntimeError&) {
    // Left for a later run.
  }
  return removed;
}

SlotChange slotChange(FileSystem& files, const fs::path& folder, bool savedGame, const std::string& name,
                      std::optional<std::string> bytes) {
  std::optional<std::string> found = files.findFile(folder, name);
  SlotChange change;
  change.savedGame = savedGame;
  change.path = folder / pathFromUtf8(found.value_or(name));
  change.bytes = std::move(bytes);
  if (!found) return change;
  WholeFile file = files.readWhole(change.path, Writers::refused);
  if (!file.exists) return change;
  // Held open by the game (Windows tells), or written as it was read: the game is saving.
  change.inUse = file.inUse;
  change.writtenWhileRead = !file.inUse && !file.heldStill();
  change.old = std::move(file.bytes);
  change.oldStamp = file.after;
  change.oldAccess = files.stat(change.path).access;
  return change;
}

SlotWriteEnd writeSlotFiles(FileSystem& files, const fs::path& folder, const fs::path& journal,
                            const std::string& snapshot, const std::vector<SlotChange>& changes) {
  EndRequestsDeferred deferred;  // a Ctrl+C waits until the slot is whole, one way or the other
  SlotWriteEnd end;
  RestoreIntent intent{snapshot, intentFolderOf(folder), {}};
  std::vector<FileInHand> hand;
  for (const SlotChange& change : changes) {
    FileInHand file;
    file.path = change.path;
    file.temporary = temporaryPathFor(change.path, files.randomNumber());
    file.savedGame = change.savedGame;
    if (change.bytes) file.target = digestOf(*change.bytes);
    if (change.old) file.old = digestOf(*change.old);
    file.oldAccess = change.oldAccess;
    file.oldKept = change.oldKept;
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
    for (const SlotChange& change : changes) files.checkReplaceable(change.path);
  } catch (const RuntimeError& error) {
    stopped(error);
    end.kind = SlotWriteEnd::Kind::refused;
    return end;
  }
  try {
    writeIntent(files, journal, intent);
  } catch (const RuntimeError& error) {
    return stopped(error);
  }
  try {
    for (size_t at = 0; at < changes.size(); ++at)
      if (changes[at].bytes)
        writeTemporary(files, hand[at].temporary, hand[at].path, *changes[at].bytes,
                       changes[at].old ? std::optional(changes[at].oldAccess) : std::nullopt);
  } catch (const RuntimeError& error) {
    if (!temporaryLeft(files, hand)) removeIntent(files, journal);
    return stopped(error);
  }

  size_t done = 0;  // the files that may be replaced
  try {
    for (; done < changes.size(); ++done) {
      const SlotChange& change = changes[done];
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
  if (end.kind == SlotWriteEnd::Kind::written) {
    try {
      files.flushFolder(folder);
    } catch (const RuntimeError& error) {
      // The intent stays: the next run finds the files in place, or not.
      end.kind = SlotWriteEnd::Kind::notFlushed;
      end.why = error.what();
      return end;
    }
    removeIntent(files, journal);
    return end;
  }
  if (std::optional<std::string> failure = putBackAll(files, folder, hand, done)) {
    end.kind = SlotWriteEnd::Kind::mixed;
    end.putBack = *failure;
    end.holds = whatIsWhere(files, hand);
    return end;
  }
  if (!temporaryLeft(files, hand)) removeIntent(files, journal);
  return end;
}

InterruptedRestore settleInterruptedRestore(FileSystem& files, Journal& journal, const fs::path& folder,
                                            bool lockHeld) {
  InterruptedRestore result;
  const fs::path& journalFolder = journal.folder();
  const std::string shownIntent = shownText(utf8OfPath(journalFolder / restoreIntentName));
  auto unsettled = [&](std::string line) {
    result.lines.push_back(std::move(line));
    result.settled = false;
    return result;
  };
  std::optional<RestoreIntent> intent;
  std::unique_ptr<FileLock> lock;
  bool unreadable = false;
  try {
    // No journal folder (nor its drive) holds no restore: the command's own
    // use of the journal says what is wrong with it.
    if (files.stat(journalFolder).kind == FileKind::missing) return result;
  } catch (const RuntimeError& error) {
    if (isNoSuchDrive(error)) return result;  // any other failure is told as reading the record meets it
  }
  try {
    intent = readIntent(files, journalFolder, &unreadable);
    if (!intent && !unreadable) return result;
    if (!lockHeld) {
      lock = journal.lockIfThere();  // another run may be settling it: read again once it is done
      intent = readIntent(files, journalFolder, &unreadable);
    }
  } catch (const RuntimeError& error) {
    return unsettled("the record of a restore stopped part way cannot be read: " + shownText(error.what()));
  }
  if (!intent) {
    if (unreadable)
      return unsettled(shownIntent +
                       " is no record of a restore; it is left as it is (move it out of the journal)");
    return result;
  }
  if (intent->folder != intentFolderOf(folder))
    return unsettled("the journal holds a restore into " + shownText(intent->folder) +
                     " that was stopped part way; a kestrelmark command with --dir " +
                     shownText(intent->folder) + " settles it");

  const fs::path& saveFolder = folder;  // the intent's, as this command names it
  std::vector<FileInHand> hand;
  std::string restored;  // the saved game's name
  for (const IntendedFile& intended : intent->files) {
    FileInHand file;
    file.path = saveFolder / pathFromUtf8(intended.file);
    file.temporary = saveFolder / pathFromUtf8(intended.temporary);
    file.savedGame = intended.savedGame;
    file.target = intended.target;
    file.old = intended.old;
    file.oldAccess = intended.oldAccess;
    file.oldKept = intended.oldKept;
    file.oldBytes = [&files, &journalFolder, intended] {
      if (intended.old->bytes == 0) return std::string();  // an empty file, kept nowhere
      const fs::path kept = journalFolder / pathFromUtf8(intended.oldKept);
      WholeFile copy = files.readWhole(kept);
      if (!copy.exists || digestOf(copy.bytes) != intended.old)
        raiseError(
            errFileNotFound, atOpenSavedGame,
            FileFailure{kept, "the journal's copy of " + intended.file + " is missing or not as kept"});
      return copy.bytes;
    };
    if (intended.savedGame || restored.empty()) restored = intended.file;
    hand.push_back(std::move(file));
  }
  const std::string what = "the restore of " + shownText(restored) + " from " + shownText(intent->snapshot) +
                           " that was stopped part way";
  EndRequestsDeferred deferred;  // a Ctrl+C waits until the slot is settled
  temporaryLeft(files, hand);
  // Settled once its temporaries are gone too; else the intent stays for them.
  auto settledWith = [&](const std::string& line) {
    if (std::optional<std::string> left = temporaryLeft(files, hand))
      return unsettled(line + "; " + shownText(*left) +
                       ", a temporary file of it, cannot be removed yet (the next run tries again)");
    removeIntent(files, journalFolder);
    result.lines.push_back(line);
    return result;
  };

  bool allInPlace = true, writtenSince = false;
  try {
    for (const FileInHand& file : hand) {
      FileNow now = fileNow(files, file);
      allInPlace = allInPlace && now.isTarget;
      writtenSince = writtenSince || (!now.isTarget && !now.isOld);
    }
  } catch (const RuntimeError& error) {
    return unsettled(what + " cannot be settled now: " + shownText(error.what()));
  }
  if (allInPlace) {
    try {
      files.flushFolder(saveFolder);
    } catch (const RuntimeError& error) {
      return unsettled(what + " had put every file in place, but the folder cannot be flushed to the disk: " +
                       shownText(error.what()));
    }
    return settledWith("the restore of " + shownText(restored) + " from " + shownText(intent->snapshot) +
                       ", left unsettled by its run, had put every file in place: it is finished");
  }
  if (writtenSince)
    return settledWith(what + " is left as it stands, for a file of the slot was written since: " +
                       whatIsWhere(files, hand));
  if (std::optional<std::string> failure = putBackAll(files, saveFolder, hand, hand.size()))
    return unsettled(what + " cannot be undone now (" + shownText(*failure) +
                     "): " + whatIsWhere(files, hand) + "; the next run tries again");
  return settledWith(what + " is undone: the slot is as it was");
}

}  // namespace km
