// The files of a restore in hand: read, written, put back and told.
#include "journal/restore_files.h"

#include <memory>

#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"

namespace km {

namespace fs = std::filesystem;

namespace {

std::string nameOf(const fs::path& path) { return utf8OfPath(path.filename()); }

// The file's old bytes back in its place, or no file where there was none.
void putBack(FileSystem& files, const FileInHand& file) {
  // With no old file, putting back means removing what the restore put there; removeFile throws
  // when the file stays, so putBackAll hears of it.
  if (!file.old) {
    removeFile(files, file.path);
    return;
  }
  // oldBytes() runs before writeTemporary is entered, so a journal copy that cannot be read throws
  // while the save folder is still untouched. The old bytes reach the path only by the rename
  // below, never half written.
  writeTemporary(files, file.temporary, file.path, file.oldBytes(), file.oldAccess);
  try {
    files.renameReplacing(file.temporary, file.path);
  } catch (const RuntimeError&) {
    files.deleteFile(file.temporary);
    throw;
  }
}

}  // namespace

FileNow fileNow(FileSystem& files, const FileInHand& file) {
  WholeFile now = files.readWhole(file.path);
  std::optional<FileDigest> digest;
  // A missing file leaves digest empty, which is how holds matches it against a wanted "no file".
  if (now.exists) digest = digestOf(now.bytes);
  auto holds = [&](const std::optional<FileDigest>& wanted) { return wanted ? digest == wanted : !digest; };
  return {holds(file.target), holds(file.old)};
}

void writeTemporary(FileSystem& files, const fs::path& temporary, const fs::path& path,
                    const std::string& bytes, const std::optional<FileAccess>& access) {
  std::unique_ptr<OutputFile> file;
  try {
    // Opened in a try of its own: when the creation is refused there is nothing of this call's to
    // delete.
    file = files.openFile(temporary, OutputMode::createNew);
  } catch (const RuntimeError& error) {
    // What is refused is a new file beside path (a save folder the user
    // may not write, a full disk), not path itself.
    throw error.about(path, "cannot create its new copy in the save folder");
  }
  try {
    if (access) file->setAccess(*access);
    file->write(bytes);
    // Flushed before any caller renames it, so the name in the save folder never stands for bytes
    // still on their way to the disk.
    file->flush();
    file->close();
  } catch (const RuntimeError& error) {
    // The handle goes first, since an open file may refuse to be deleted.
    file.reset();
    files.deleteFile(temporary);
    throw error.about(path);  // told of the file the temporary stands for
  }
}

void removeFile(FileSystem& files, const fs::path& path) {
  // deleteFile also gives false for a file already gone, so stat decides: missing counts as
  // removed.
  if (!files.deleteFile(path) && files.stat(path).kind != FileKind::missing)
    raiseError(errPathAccess, atWriteFile, FileFailure{path, "cannot remove it"});
}

std::optional<std::string> temporaryLeft(FileSystem& files, const std::vector<FileInHand>& hand) {
  std::optional<std::string> left;
  for (const FileInHand& file : hand) {
    if (files.deleteFile(file.temporary)) continue;
    try {
      // A stat that throws falls through to the line that names the file: what cannot be told
      // counts as still there.
      if (files.stat(file.temporary).kind == FileKind::missing) continue;
    } catch (const RuntimeError&) {
    }
    left = nameOf(file.temporary);
  }
  return left;
}

std::optional<std::string> putBackAll(FileSystem& files, const fs::path& folder,
                                      const std::vector<FileInHand>& hand, size_t count) {
  for (const FileInHand& file : hand) files.deleteFile(file.temporary);
  std::optional<std::string> failure;
  // Counts down without passing below zero: count 2 visits 1, then 0, and count 0 visits none.
  // count must not exceed hand.size().
  for (size_t at = count; at-- > 0;) {
    try {
      FileNow now = fileNow(files, hand[at]);
      // A file alike before and after is both target and old, and needs no writing.
      if (now.isTarget && !now.isOld) putBack(files, hand[at]);
    } catch (const RuntimeError& error) {
      // Kept rather than thrown, so that one file's failure does not stop the others being put
      // back.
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

std::string whatIsWhere(FileSystem& files, const std::vector<FileInHand>& hand) {
  std::string words;
  for (const FileInHand& file : hand) {
    const std::string name = shownText(nameOf(file.path));
    const std::string kind = file.savedGame ? "saved game" : "comment file";
    if (!words.empty()) words += ", ";
    try {
      FileNow now = fileNow(files, file);
      // isOld is asked first, so a file whose old and new bytes are alike is told as holding its
      // old ones.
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

}  // namespace km
