// The files of a restore in hand, as writing them, putting them back and
// the next run's settling all see them: each file's place and temporary,
// what it is to hold and what it held, told apart by their SHA-256.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "journal/restore_intent.h"
#include "runtime/files/file_system.h"

namespace km {

struct FileInHand {
  std::filesystem::path path;
  std::filesystem::path temporary;  // beside it, for the new bytes and, when it is put back, the old
  bool savedGame = false;
  std::optional<FileDigest> target;  // nothing: it goes
  std::optional<FileDigest> old;     // nothing: there was no file
  FileAccess oldAccess;
  std::string oldKept;
  std::function<std::string()> oldBytes;  // read where they are kept
};

// What a file holds now: what the restore puts there, what it held before
// (both, when they are alike), or neither (written since by another
// program). A file that cannot be read is a RuntimeError.
struct FileNow {
  bool isTarget = false;
  bool isOld = false;
};
FileNow fileNow(FileSystem& files, const FileInHand& file);

// Creates temporary holding bytes, given access first when there is one,
// flushed and closed. A failure deletes it again, and is told of path.
void writeTemporary(FileSystem& files, const std::filesystem::path& temporary,
                    const std::filesystem::path& path, const std::string& bytes,
                    const std::optional<FileAccess>& access);

// Deletes the file at path; one still there is a RuntimeError.
void removeFile(FileSystem& files, const std::filesystem::path& path);

// Deletes every temporary of the restore; the name of one still there
// (its delete refused), when there is one: the intent then stays, so that
// a later run removes it.
std::optional<std::string> temporaryLeft(FileSystem& files, const std::vector<FileInHand>& hand);

// Every temporary gone first (the room the old bytes need), then each of
// the first `count` files that holds what the restore put there given its
// old bytes back, last to first; a file written since is left. Then the
// folder flushed. The first failure, when there is one.
std::optional<std::string> putBackAll(FileSystem& files, const std::filesystem::path& folder,
                                      const std::vector<FileInHand>& hand, size_t count);

// Which file holds what, for a line: "SAVE008.CMT holds the snapshot's
// comment file, SAVE008.DAT its old saved game (kept in the journal as ...)".
std::string whatIsWhere(FileSystem& files, const std::vector<FileInHand>& hand);

}  // namespace km
