// What a journal of saved games needs of the operating system beyond the
// report files' services (files.h): a file read whole with proof that it
// held still while it was read, and files and folders written so that a
// crash or a power loss leaves them whole or not there at all.
//
// The native service is in durable_files_posix.cpp and
// durable_files_windows.cpp; tests may stand in their own.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/files/files.h"

namespace km {

// A file's size and the time of its last write, nanoseconds since
// 1970-01-01 00:00 UTC.
struct FileStamp {
  long long size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

struct WholeFile {
  bool exists = false;  // a regular file was found at the path
  std::string bytes;
  FileStamp before;       // looked up before the file was opened
  FileStamp after;        // looked up again once it was read
  bool tooLarge = false;  // longer than readUpTo was to read: not read
  // Nothing wrote it while it was read (as far as size and time tell).
  bool heldStill() const { return before == after && static_cast<long long>(bytes.size()) == after.size; }
};

// A file longer than the reader takes: there, but not read.
inline WholeFile tooLargeToRead(WholeFile file) {
  file.exists = true;
  file.tooLarge = true;
  file.bytes.clear();
  file.bytes.shrink_to_fit();
  return file;
}

// Far more than any saved game (a few hundred KiB): a larger file in a slot
// file's place is refused rather than held in memory.
inline constexpr long long maxWholeFileBytes = 64LL << 20;

// A lock held on a file while this object lives.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class DurableFiles {
 public:
  virtual ~DurableFiles() = default;

  // The regular file at path, read whole. A missing path (or one that is no
  // regular file) gives exists false; a file of more than maxWholeFileBytes,
  // and any other failure, is a RuntimeError naming the file.
  virtual WholeFile readWhole(const std::filesystem::path& path) = 0;
  // The same for a file that should hold at most maxBytes: a longer one is
  // not read, and gives tooLarge (exists, no bytes). The default reads it
  // whole first, for stand-ins; the native services look before reading.
  virtual WholeFile readUpTo(const std::filesystem::path& path, long long maxBytes);
  // The names (UTF-8) of the folders directly inside dir, in no set order;
  // none when dir does not exist. A dir that cannot be listed is a
  // RuntimeError. The defaults of this, fileNames and makeFolder are
  // std::filesystem's, the same on every platform.
  virtual std::vector<std::string> subfolders(const std::filesystem::path& dir);
  // The names (UTF-8) of the regular files directly inside dir (a link
  // counts as what it leads to), in no set order; none when dir does not
  // exist. A dir that cannot be listed is a RuntimeError.
  virtual std::vector<std::string> fileNames(const std::filesystem::path& dir);
  // The entries of dir that are no regular file (listSpecialFiles): a
  // folder, a named pipe, a link loop where a file could be named.
  virtual std::vector<SpecialFile> specialFiles(const std::filesystem::path& dir) {
    return listSpecialFiles(dir);
  }
  // Creates dir when it is missing, never its parents: a missing parent is
  // a RuntimeError naming it ("...: no such folder", or "no such drive" for
  // a Windows drive that is not there); true when it made dir. Any other
  // failure is a RuntimeError naming dir.
  virtual bool makeFolder(const std::filesystem::path& dir);
  // Creates the new file path (an existing one is an error) holding bytes,
  // flushed to the disk before it returns.
  virtual void writeFlushed(const std::filesystem::path& path, const std::string& bytes) = 0;
  // Flushes the entries of dir (names made, renamed) to the disk, where the
  // system can do that for a folder.
  virtual void flushFolder(const std::filesystem::path& dir) = 0;
  // Gives the folder from the new name to, which must not exist: false,
  // with nothing changed, when something of that name is there already.
  // Any other failure is a RuntimeError.
  virtual bool renameFolderNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Gives the file from the name to, replacing a file of that name in one
  // step (a reader sees the old file or the new, never neither); flush the
  // folder afterwards. A failure is a RuntimeError naming to. The default
  // is std::filesystem's rename; Windows writes the rename through.
  virtual void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);
  // Takes the lock of the file at path (created when missing, and left
  // there), waiting for another process that holds it; the lock is held
  // until the object goes. Nothing when the file cannot be created or
  // opened for want of rights (a read-only folder: nothing can be written
  // there either); any other failure is a RuntimeError. The default holds
  // no lock, for stand-ins; the native services lock (flock, LockFileEx).
  virtual std::unique_ptr<FileLock> lockFile(const std::filesystem::path& path);
  // Removes the files directly inside dir, then dir itself: only for a
  // folder this program made. Does what it can and never throws.
  virtual void removeOwnFolder(const std::filesystem::path& dir) noexcept;
  // Removes dir (as removeOwnFolder) when it is a folder, not a link, last
  // changed more than age ago: one a run of this program that was killed
  // outright left. Anything that cannot be looked at or removed is left.
  virtual void removeIfStale(const std::filesystem::path& dir, std::chrono::seconds age) noexcept;
};

std::unique_ptr<DurableFiles> makeNativeDurableFiles();

}  // namespace km
