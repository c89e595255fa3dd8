// A restore stopped part way, settled by the next run.
#include "journal/interrupted_restore.h"

#include <memory>
#include <string_view>

#include "journal/restore_files.h"
#include "journal/restore_intent.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/files/temporary_names.h"
#include "runtime/signals/temporary_paths.h"
#include "runtime/text/shown_text.h"

namespace km {

namespace fs = std::filesystem;

bool isRestoreTemporary(const std::string& name) {
  constexpr size_t markLength = std::string_view(".kestrel-0123456789abcdef.tmp").size();
  if (!isTemporaryFileName(name) || name.size() <= markLength + 1) return false;
  // What it stands for ends as a saved game or a comment file does.
  const std::string standsFor = foldCase(name.substr(1, name.size() - 1 - markLength));
  return standsFor.ends_with(".dat") || standsFor.ends_with(".cmt");
}

std::vector<std::string> removeRestoreTemporaries(FileSystem& files, const fs::path& folder,
                                                  const std::vector<std::string>& names) {
  std::vector<std::string> removed;
  for (const std::string& name : names)
    if (isRestoreTemporary(name) && files.deleteFile(folder / pathFromUtf8(name))) removed.push_back(name);
  return removed;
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
