// What the program builds from the file system's calls, the same on every
// platform and on the in-memory disk.
#include "runtime/files/file_system.h"

#include <system_error>

#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/files/temporary_names.h"

namespace km {

namespace fs = std::filesystem;

// Turns the platform's primitive calls, chiefly list, stat, openFile and the deletes, into
// lookups, filtered listings, whole reads, flushed writes and cleanup. The functions here keep no
// state between calls, so each answer is what the disk held at that moment and may be out of date
// once returned. Reads, listings and creations let failures reach the caller, while the cleanup
// functions swallow a RuntimeError from looking or listing and leave the rest.
const char* fileKindWords(FileKind kind) {
  switch (kind) {
    case FileKind::folder:
      return "a directory";
    case FileKind::namedPipe:
      return "a named pipe (FIFO)";
    case FileKind::device:
      return "a device";
    case FileKind::socket:
      return "a socket";
    case FileKind::danglingLink:
      return "a dangling link";
    case FileKind::linkLoop:
      return "a link loop";
    case FileKind::missing:
    case FileKind::regular:
    case FileKind::other:
      break;
  }
  return "not a regular file";
}

// The result points into entries, so it lasts only while that vector is neither changed nor
// destroyed.
const FolderEntry* findEntry(const std::vector<FolderEntry>& entries, const std::string& name) {
  const FolderEntry* found = nullptr;
  std::string folded = foldCase(name);
  for (const FolderEntry& entry : entries) {
    if (entry.name == name) return &entry;
    // The first folded match is only remembered, since an exact one may follow: looking for
    // "a.dat" in "A.DAT", "a.dat" remembers the first and returns the second.
    if (!found && foldCase(entry.name) == folded) found = &entry;
  }
  return found;
}

WholeFile tooLargeToRead(WholeFile file) {
  file.exists = true;
  file.tooLarge = true;
  file.bytes.clear();
  // clear alone may keep the buffer, so this asks for its memory back; the stamps already in file
  // stay as they were.
  file.bytes.shrink_to_fit();
  return file;
}

std::optional<std::string> FileSystem::findFile(const fs::path& dir, const std::string& name) {
  try {
    // A missing path or another kind falls through to the listing, which may still hold the name
    // in other letter case.
    if (stat(dir / pathFromUtf8(name)).kind == FileKind::regular) return name;
  } catch (const RuntimeError&) {
    // Not looked at: the listing answers.
  }
  return indexFolder(dir).find(name);
}

WholeFile FileSystem::readWhole(const fs::path& path, Writers writers) {
  // Only the size is turned into an error here; a missing file or one in use goes back to the
  // caller in the flags.
  WholeFile file = readUpTo(path, maxWholeFileBytes, writers);
  if (file.tooLarge) {
    const std::error_code tooLarge = std::make_error_code(std::errc::file_too_large);
    raiseError(errDiskFull, atOpenSavedGame,
               FileFailure{path, "too large to read whole", tooLarge.message(), tooLarge});
  }
  return file;
}

FolderIndex FileSystem::indexFolder(const fs::path& dir, std::string_view ending) {
  std::optional<std::vector<FolderEntry>> entries;
  try {
    entries = list(dir);
  } catch (const RuntimeError& error) {
    // Search but no read permission, or no folder at all: the opens tell.
    if (error.code != errPathAccess && error.code != errPermissionDenied && error.code != errPathNotFound)
      throw;
  }
  // Empty both when list found no folder and when one of the three errors above was swallowed; a
  // folder that is there but has no files goes on and gives an empty index.
  if (!entries) return FolderIndex::unlisted();
  std::vector<std::string> names;
  names.reserve(entries->size());
  for (FolderEntry& entry : *entries)
    if (entry.kind == FileKind::regular && endsWithFolded(entry.name, ending))
      names.push_back(std::move(entry.name));
  return FolderIndex(std::move(names));
}

std::vector<FolderEntry> FileSystem::specialFiles(const fs::path& dir) {
  std::vector<FolderEntry> specials;
  if (std::optional<std::vector<FolderEntry>> entries = list(dir))
    for (FolderEntry& entry : *entries)
      if (entry.kind != FileKind::regular) specials.push_back(std::move(entry));
  return specials;
}

std::vector<std::string> FileSystem::subfolders(const fs::path& dir) {
  std::vector<std::string> names;
  if (std::optional<std::vector<FolderEntry>> entries = list(dir))
    for (FolderEntry& entry : *entries)
      if (entry.kind == FileKind::folder && !entry.link) names.push_back(std::move(entry.name));
  return names;
}

std::vector<std::string> FileSystem::fileNames(const fs::path& dir) {
  std::vector<std::string> names;
  if (std::optional<std::vector<FolderEntry>> entries = list(dir))
    for (FolderEntry& entry : *entries)
      if (entry.kind == FileKind::regular) names.push_back(std::move(entry.name));
  return names;
}

void FileSystem::writeFlushed(const fs::path& path, const std::string& bytes) {
  std::unique_ptr<OutputFile> file = openFile(path, OutputMode::createNew);
  file->write(bytes);
  file->flush();
  // Closed by hand because the destructor would hide a failed close. The folder is not flushed, so
  // making the new name durable is left to the caller.
  file->close();
}

bool FileSystem::makeFolder(const fs::path& path) {
  const fs::path dir = path.has_filename() ? path : path.parent_path();  // "journal/" is "journal"
  // What cannot be looked at is not taken for a folder: the create says
  // why. A drive that is not there (Windows) is told as the drive.
  bool noDrive = false;
  auto isFolder = [&](const fs::path& place) {
    // Reset at each look, so that the error below speaks of the parent and not of the earlier look
    // at dir.
    noDrive = false;
    try {
      return stat(place).kind == FileKind::folder;
    } catch (const RuntimeError& error) {
      noDrive = isNoSuchDrive(error);
      return false;
    }
  };
  if (isFolder(dir)) return false;
  // The folder's own parent must be there: a mistyped path makes no
  // folders anywhere.
  fs::path parent = dir.parent_path();
  // A bare "journal" has an empty parent path, which stands for the current folder.
  if (parent.empty()) parent = ".";
  if (!isFolder(parent)) {
    raiseError(errPathNotFound, atCreateFile,
               noDrive ? FileFailure{parent.root_path(), noSuchDriveWords, {}, {}, true}
                       : FileFailure{parent, "no such folder", {}, {}, true});
  }
  // Still false if another process made the folder after the look above.
  return createFolder(dir);
}

void FileSystem::removeOwnFolder(const fs::path& dir) {
  try {
    if (std::optional<std::vector<FolderEntry>> entries = list(dir))
      for (const FolderEntry& entry : *entries)
        if (entry.kind != FileKind::folder || entry.link) deleteFile(dir / pathFromUtf8(entry.name));
  } catch (const RuntimeError&) {
    // What could not be listed stays; the folder then stays too.
  }
  deleteFolder(dir);
}

void FileSystem::removeIfStale(const fs::path& dir, std::chrono::seconds age) {
  try {
    FileInfo info = stat(dir);
    if (info.kind != FileKind::folder || info.link) return;
    // Both sides are nanoseconds: an age of 60 s is 60,000,000,000, and a folder exactly that old
    // is removed. A time stamp in the future gives a negative difference and the folder stays.
    if (nowNs() - info.stamp.modifiedNs >= std::chrono::nanoseconds(age).count()) removeOwnFolder(dir);
  } catch (const RuntimeError&) {
    // Left as it is.
  }
}

std::vector<std::string> FileSystem::removeStaleTemporaryFiles(const fs::path& dir,
                                                               std::chrono::seconds age) {
  std::vector<std::string> removed;
  try {
    std::optional<std::vector<FolderEntry>> entries = list(dir);
    if (!entries) return removed;
    for (const FolderEntry& entry : *entries) {
      if (entry.kind != FileKind::regular || !isTemporaryFileName(entry.name)) continue;
      const fs::path path = dir / pathFromUtf8(entry.name);
      // The age is tested first, so a young file is never passed to deleteFile, and a refused
      // delete is not recorded. A RuntimeError here ends the whole scan, but the names gathered so
      // far are still returned.
      if (nowNs() - stat(path).stamp.modifiedNs > std::chrono::nanoseconds(age).count() && deleteFile(path))
        removed.push_back(entry.name);
    }
  } catch (const RuntimeError&) {
    // Left for a later run.
  }
  return removed;
}

}  // namespace km
