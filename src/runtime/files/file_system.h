// The one way the program reaches files and folders: the save folder read,
// report files and documents written, the journal read and written whole or
// not at all.
//
// FileSystem is a small set of calls, each made once per platform
// (files_posix.cpp, files_windows.cpp) and once by the in-memory disk the
// tests use; what the program builds from them (a file written flushed, a
// folder made only where its parent is, the folder listing taken apart) is
// written once, here, over those calls. So whatever a test makes one call
// do (fail with a system's error, or stop at a power cut) reaches every
// caller as the real disk would make it reach them.
//
// The rules the calls keep, on every platform:
// - A failure is a RuntimeError naming the file (or folder) and saying what
//   the system said; "nothing there" is an answer, not a failure.
// - A folder listing is whole or an error: a listing that fails part way
//   never reads as a shorter one.
// - Data written is durable once its file is flushed; a name made, renamed
//   or removed is durable once its folder is flushed (on Windows, where a
//   folder cannot be flushed, a rename is written through instead).
// - On Windows a path on a drive letter no disk answers to is the failure
//   "no such drive" in every call, never "nothing there"; a device's name
//   (NUL, CON, LPT1, in any folder) is a device, never a file or a folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "runtime/errors/runtime_error.h"
#include "runtime/files/folder_index.h"

namespace km {

// What every message says of a path on a drive that is not there (Windows):
// the system has no error of its own for it.
inline constexpr const char* noSuchDriveWords = "no such drive";

// Whether error is the failure of a path on a drive that is not there.
inline bool isNoSuchDrive(const RuntimeError& error) {
  return error.file && error.file->reason == noSuchDriveWords;
}

// What stands at a path or in a folder's entry; a link counts as what it
// leads to (danglingLink and linkLoop where it leads nowhere).
enum class FileKind { missing, regular, folder, namedPipe, device, socket, danglingLink, linkLoop, other };

// "a directory", "a named pipe (FIFO)", "a device", "a socket", "a dangling
// link", "a link loop", "not a regular file": what a message says an entry
// is that stands where a file was looked for.
const char* fileKindWords(FileKind kind);

// One entry of a folder listing.
struct FolderEntry {
  std::string name;  // UTF-8, as in the folder
  FileKind kind = FileKind::other;
  bool link = false;  // a symbolic link (a reparse point on Windows), kind being what it leads to
};

// The entry of entries that name matches without regard to letter case, an
// exact match first; null for none.
const FolderEntry* findEntry(const std::vector<FolderEntry>& entries, const std::string& name);

// A file's size and the time of its last write, nanoseconds since
// 1970-01-01 00:00 UTC.
struct FileStamp {
  long long size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// What a file holds beside its bytes that a program replacing it keeps:
// on POSIX its permission bits, owner and group; on Windows its attributes
// (hidden, system, archive, ...).
struct FileAccess {
  std::uint32_t mode = 0;   // the permission bits (07777); 0 on Windows
  std::int64_t owner = -1;  // the user and group ids; -1 on Windows
  std::int64_t group = -1;
  std::uint32_t attributes = 0;  // FILE_ATTRIBUTE_*; 0 on POSIX
  bool operator==(const FileAccess&) const = default;
};

// What a path is, looked up without opening it.
struct FileInfo {
  FileKind kind = FileKind::missing;
  bool link = false;  // the path itself is a link; kind, stamp and access are of what it leads to
  FileStamp stamp;
  FileAccess access;
};

// The first bytes of a file, read in one go, and the file's length.
struct FileStart {
  bool exists = false;
  long long length = 0;
  std::string bytes;  // at most the bytes asked for; fewer when the file is shorter
};

// Whether a read takes a file that another program has open for writing.
enum class Writers {
  allowed,  // read as it is (a save the game holds open is still read)
  refused,  // not read, but found in use (WholeFile::inUse), where the system can tell: on
            // Windows, which opens it without sharing writes; POSIX cannot tell, and reads it
};

// A regular file read whole, with proof that it held still while it was read.
struct WholeFile {
  bool exists = false;  // a regular file was found at the path
  std::string bytes;
  FileStamp before;       // looked up before the file was opened
  FileStamp after;        // looked up again once it was read
  bool tooLarge = false;  // longer than the reader takes: there, but not read
  bool inUse = false;     // another program has it open for writing (Writers::refused): there, but not read
  // Nothing wrote it while it was read (as far as size and time tell).
  bool heldStill() const { return before == after && static_cast<long long>(bytes.size()) == after.size; }
};

// A file longer than the reader takes: there, but not read.
WholeFile tooLargeToRead(WholeFile file);

// Far more than any saved game (a few hundred KiB): a larger file in a slot
// file's place is refused rather than held in memory.
inline constexpr long long maxWholeFileBytes = 64LL << 20;

// A file open for writing. Each write reaches the operating system before
// it returns; a failure is a run-time error (at atWriteFile) naming the
// file. Going out of scope closes it, saying nothing of a failed close.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(const std::string& bytes) = 0;
  // Empties the file; writing goes on from its start. A failure is a
  // run-time error at atCreateFile naming the file.
  virtual void empty() = 0;
  // Makes what was written durable (fsync, FlushFileBuffers).
  virtual void flush() = 0;
  // Closes it now, with the error a close reports (a delayed write).
  virtual void close() = 0;
  // Gives the file access's permission bits and, where this process may (a
  // change it is refused is left), its owner and group; on Windows its
  // attributes, read-only aside. Called before the first write, so that
  // bytes meant for a private file are never readable by others. A
  // failure is a run-time error at atCreateFile naming the file. A stream
  // (a device, a pipe, the console) has nothing to give.
  virtual void setAccess(const FileAccess& access) { (void)access; }
};

// How a file is opened for writing.
enum class OutputMode {
  replace,    // created, or an existing one emptied
  keep,       // created, or an existing one opened as it is (emptied later, if at all)
  createNew,  // created; one that exists already is an error
};

// A lock held on a file while this object lives.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// Where a document named by --output goes: a regular file (or none yet)
// is written whole under a temporary name beside it and renamed into
// place; a character device or a named pipe is written straight into, as
// the shell's > does. A symbolic link is followed to its final target, so
// the target is replaced and the link stays.
struct OutputPlace {
  enum class Kind { file, stream };
  Kind kind = Kind::file;
  std::filesystem::path path;  // where the bytes go: a link's final target, else the path as given
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // ---- The calls each platform makes, and the in-memory disk.

  // Reads up to count bytes from the start of the file at path, never
  // creating it and never waiting on it (a named pipe in a slot file's
  // place). A missing file, a folder, or a pipe or device with nothing to
  // give, reads as not existing, length 0; any other failure is a run-time
  // error at counter whose detail names the file.
  virtual FileStart readFileStart(const std::filesystem::path& path, long long count, int counter) = 0;
  // The regular file at path read whole, when it holds at most maxBytes: a
  // longer one is not read, and gives tooLarge; with Writers::refused, one
  // another program has open for writing is not read either, and gives
  // inUse. A missing path (or one that is no regular file) gives exists
  // false; any other failure is a RuntimeError naming the file.
  virtual WholeFile readUpTo(const std::filesystem::path& path, long long maxBytes, Writers writers) = 0;
  // Every entry of dir but "." and "..", in no set order, from one listing
  // of the folder; nothing when dir does not exist. A dir that cannot be
  // listed, and a listing that fails part way, is a RuntimeError naming dir.
  virtual std::optional<std::vector<FolderEntry>> list(const std::filesystem::path& dir) = 0;
  // Why dir cannot be listed (no read permission, say), as the failure a
  // listing would raise: its system error to compare, the system's words
  // to show; none when it can.
  virtual std::optional<FileFailure> listingFailure(const std::filesystem::path& dir) = 0;
  // What is at path (kind missing for nothing, or a path through a file);
  // any other failure is a RuntimeError naming it. Nothing is opened.
  virtual FileInfo stat(const std::filesystem::path& path) = 0;
  // The actual name of the regular file in dir that name matches, as
  // FolderIndex matches it, without listing the folder when the exact name
  // exists; nothing when there is none. Windows asks the system, which
  // matches without regard to case and gives the name as stored.
  virtual std::optional<std::string> findFile(const std::filesystem::path& dir, const std::string& name);
  // Opens the file at path for writing (OutputMode); created, when given,
  // says whether it was made. A failure (a read-only file, a folder, a
  // missing folder, a file locked on Windows) is a run-time error at
  // atCreateFile naming the file.
  virtual std::unique_ptr<OutputFile> openFile(const std::filesystem::path& path, OutputMode mode,
                                               bool* created = nullptr) = 0;
  // Opens the device or named pipe at path for writing as the shell's >
  // does, creating and emptying nothing (a pipe waits for its reader); a
  // failure is a run-time error at atCreateFile naming it.
  virtual std::unique_ptr<OutputFile> openStream(const std::filesystem::path& path) = 0;
  // Whether a rename could put a new file in path's place as the text
  // report would be written there: nothing there, or a file this process
  // may write (a folder, a read-only file or, on Windows, a file locked by
  // another program is the run-time error openFile would raise, at
  // atCreateFile, naming it). Touches nothing.
  virtual void checkReplaceable(const std::filesystem::path& path) = 0;
  // Where a document for path goes (OutputPlace). A folder there, a link
  // loop, a socket or a block device is a run-time error at atCreateFile
  // naming path ("out: cannot create: it is a directory"); anything else
  // the later create or rename reports.
  virtual OutputPlace outputPlace(const std::filesystem::path& path) = 0;
  // Creates the folder dir, its parent being there: false, with nothing
  // changed, when something of that name is there already. Any other
  // failure is a RuntimeError naming dir.
  virtual bool createFolder(const std::filesystem::path& dir) = 0;
  // Gives from (a file or a folder) the new name to, which must not exist:
  // false, with nothing changed, when something of that name is there
  // already. Any other failure is a RuntimeError naming to.
  virtual bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Gives the file from the name to, replacing a file of that name in one
  // step (a reader sees the old file or the new, never neither); flush the
  // folder afterwards. A failure is a RuntimeError naming to. Windows
  // writes the rename through.
  virtual void renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Flushes the entries of dir (names made, renamed, removed) to the disk,
  // where the system can do that for a folder.
  virtual void flushFolder(const std::filesystem::path& dir) = 0;
  // Deletes one file by its exact name, or one empty folder. A refused
  // delete (read-only folder, immutable file, a folder that is not empty)
  // is not an error: returns false and leaves it.
  virtual bool deleteFile(const std::filesystem::path& path) = 0;
  virtual bool deleteFolder(const std::filesystem::path& dir) = 0;
  // Takes the lock of the file at path (created when missing, and left
  // there), waiting for another process that holds it; the lock is held
  // until the object goes. Nothing when the file cannot be created or
  // opened for want of rights (a read-only folder: nothing can be written
  // there either); any other failure is a RuntimeError.
  virtual std::unique_ptr<FileLock> lockFile(const std::filesystem::path& path) = 0;
  // The time now on the clock file times are told on, as FileStamp gives it.
  virtual long long nowNs() = 0;
  // A number for a name no other run picks (a temporary file's).
  virtual std::uint64_t randomNumber() = 0;

  // ---- Written once over those calls.

  // The regular file at path read whole; one of more than maxWholeFileBytes
  // is a RuntimeError naming it.
  WholeFile readWhole(const std::filesystem::path& path, Writers writers = Writers::allowed);
  // The regular files of dir whose names end in ending, letter case aside
  // (every one when ending is empty), listed once; a folder that cannot be
  // listed (search but no read permission, or none there) answers every
  // name as itself (FolderIndex::unlisted). A listing that fails otherwise
  // (an I/O error part way) is a RuntimeError.
  FolderIndex indexFolder(const std::filesystem::path& dir, std::string_view ending = {});
  // The entries of dir that are no regular file, in one listing; none where
  // dir does not exist. A failing listing is a RuntimeError.
  std::vector<FolderEntry> specialFiles(const std::filesystem::path& dir);
  // The names of the folders directly inside dir (links not followed), and
  // of the regular files (a link counts as what it leads to), in no set
  // order; none when dir does not exist. A failing listing is a RuntimeError.
  std::vector<std::string> subfolders(const std::filesystem::path& dir);
  std::vector<std::string> fileNames(const std::filesystem::path& dir);
  // Creates the file, or empties an existing one (OutputMode::replace).
  std::unique_ptr<OutputFile> createFile(const std::filesystem::path& path) {
    return openFile(path, OutputMode::replace);
  }
  // Creates the new file path (an existing one is an error) holding bytes,
  // flushed to the disk before it returns.
  void writeFlushed(const std::filesystem::path& path, const std::string& bytes);
  // Creates dir when it is missing, never its parents: a missing parent is
  // a RuntimeError naming it ("...: no such folder", or "no such drive" for
  // a Windows drive that is not there); true when it made dir. Any other
  // failure is a RuntimeError naming dir.
  bool makeFolder(const std::filesystem::path& dir);
  // Removes the files directly inside dir, then dir itself: only for a
  // folder this program made. Does what it can, and never raises a RuntimeError
  // (not noexcept: the in-memory disk stops a run at a power cut from any call).
  void removeOwnFolder(const std::filesystem::path& dir);
  // Removes dir (as removeOwnFolder) when it is a folder, not a link, last
  // changed at least age ago: one a run of this program that was killed
  // outright left. Anything that cannot be looked at or removed is left.
  void removeIfStale(const std::filesystem::path& dir, std::chrono::seconds age);
  // Deletes the files of dir that isTemporaryFileName names and that were
  // last changed more than age ago: left by a run that was killed outright.
  // Anything that cannot be looked at or deleted is left. Gives the names
  // of those it deleted.
  std::vector<std::string> removeStaleTemporaryFiles(const std::filesystem::path& dir,
                                                     std::chrono::seconds age);
};

// The operating system's file services. A write past the process's
// file-size limit fails as on a full disk (error 61); it does not end the
// process.
std::unique_ptr<FileSystem> makeNativeFileSystem();

}  // namespace km
