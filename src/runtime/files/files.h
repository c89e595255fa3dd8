// File services: the folder the program works in, names matched without
// regard to letter case, saved games read as bytes at chosen positions,
// comment files read as one fixed record, report files written in large
// writes, and the delete of one empty file by its exact name.
//
// Input files are opened for reading only and never created: a missing file
// simply reads as length 0. Into the game's folder go only the files the
// program makes there: the report files (text or CSV), a document --output
// names there, the journal when it is kept there, and the saved game
// --restore puts back.
//
// The operating system is reached only through a FileSystem, one object the
// program state holds: the native one (files_posix.cpp, files_windows.cpp,
// chosen at build time) or the in-memory one tests use.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/signals/temporary_paths.h"

namespace km {

// A file name in the form names are matched in, letter case aside: ASCII
// capitals made small, every other byte as it is.
std::string foldCase(std::string name);

// The regular files of one folder, looked up by name without regard to
// letter case; an exact-case match wins, otherwise the first in byte order.
class FolderIndex {
 public:
  // An index of these regular-file names.
  explicit FolderIndex(std::vector<std::string> names);
  // A folder that cannot be listed (search but no read permission): every
  // name is answered as itself, and the caller's open tells.
  static FolderIndex unlisted() { return FolderIndex(); }

  std::optional<std::string> find(const std::string& name) const;
  // How many different names find can answer that end in suffix, letter
  // case aside (names that differ only in case count once); a folder that
  // cannot be listed may answer any name, so has the most there can be.
  size_t countEndingWith(const std::string& suffix) const;

 private:
  FolderIndex() = default;
  // For each case-folded form, the first of its names in byte order and how
  // many names have it.
  struct Matches {
    size_t first;
    size_t count;
  };
  std::vector<std::string> names_;
  std::unordered_map<std::string, Matches> byFoldedName_;
  bool listed_ = false;
};

// An entry of a folder that is no regular file, standing where a slot file
// could be named: told apart so that a message can say what it is.
struct SpecialFile {
  enum class Kind { folder, namedPipe, device, socket, danglingLink, linkLoop, other };
  std::string name;  // as in the folder
  Kind kind;
};

// "a directory", "a named pipe (FIFO)", "a device", "a socket", "a dangling
// link", "a link loop", "not a regular file".
const char* specialFileWords(SpecialFile::Kind kind);

// The entry of specials that name matches without regard to letter case,
// an exact match first; null for none.
const SpecialFile* findSpecialFile(const std::vector<SpecialFile>& specials, const std::string& name);

// Every entry of dir that is no regular file, as FileSystem::specialFiles
// gives them by default: asked of the operating system through
// std::filesystem, on every platform.
std::vector<SpecialFile> listSpecialFiles(const std::filesystem::path& dir);

// The first bytes of a file, read in one go, and the file's length.
struct FileStart {
  bool exists = false;
  long long length = 0;
  std::string bytes;  // at most the bytes asked for; fewer when the file is shorter
};

// A file read as bytes at chosen positions. Positions at or beyond the end
// are accepted and read as nothing.
class ByteFile {
 public:
  ByteFile() = default;
  // The file whose first bytes (all a reader will ever look at) are start.
  explicit ByteFile(FileStart start)
      : exists_(start.exists), length_(start.length), bytes_(std::move(start.bytes)) {}
  long long length() const { return length_; }
  bool exists() const { return exists_; }
  // Up to count bytes from position; fewer, or none, where the file ends.
  std::string readBytes(long long position, int count) const;
  // The byte at position; none where the file ends.
  std::optional<unsigned char> byteAt(long long position) const {
    if (position < 0 || position >= static_cast<long long>(bytes_.size())) return std::nullopt;
    return static_cast<unsigned char>(bytes_[static_cast<size_t>(position)]);
  }

 private:
  bool exists_ = false;
  long long length_ = 0;
  std::string bytes_;
};

// A record of recordLength bytes, read as if the file were padded with zero bytes.
std::string firstRecord(const FileStart& file, int recordLength);

// A file created for writing. Each write reaches the operating system before
// it returns; a failure is a run-time error (at atWriteFile) naming the file.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(const std::string& bytes) = 0;
  // Empties the file; writing goes on from its start. A failure is a
  // run-time error at atCreateFile naming the file.
  virtual void empty() = 0;
};

// A text file of lines ended by CR LF, gathered and handed to the operating
// system in a few large writes (one for a report file): at flush and close,
// and whenever 64 KiB wait. Whoever stops writing at a fault flushes first,
// so the lines composed before it still reach the file; going out of scope
// without a close flushes too, as best it can, its failure unreported.
class TextOutput {
 public:
  TextOutput(std::unique_ptr<OutputFile> file, std::string name)
      : file_(std::move(file)), name_(std::move(name)) {}
  TextOutput(TextOutput&&) = default;
  TextOutput& operator=(TextOutput&&) = default;
  ~TextOutput();

  void writeLine(const std::string& text);
  // Writes what waits; a failure is a run-time error naming the file.
  void flush();
  // Flushes and closes the file; a later writeLine is an error.
  void close();

 private:
  std::unique_ptr<OutputFile> file_;
  std::string name_;     // for error reports
  std::string waiting_;  // lines not yet written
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

  // The regular files of dir, listed once.
  virtual FolderIndex indexFolder(const std::filesystem::path& dir) = 0;
  // Why dir cannot be listed (no read permission, say); none when it can.
  // The portable answer reads the first entry, which may fetch the whole
  // listing; a platform that can ask without listing says so cheaper.
  virtual std::error_code listingError(const std::filesystem::path& dir);
  // Every entry of dir that is no regular file (a link counts as what it
  // leads to), in one listing; none where dir cannot be listed. Nothing is
  // opened: a named pipe or a device is only looked at. The default asks
  // the operating system through std::filesystem, on every platform.
  virtual std::vector<SpecialFile> specialFiles(const std::filesystem::path& dir);
  // The actual name of the regular file in dir that name matches, as
  // FolderIndex matches it, without listing the folder when the exact name
  // exists; nothing when there is none.
  virtual std::optional<std::string> findFile(const std::filesystem::path& dir, const std::string& name) = 0;
  // Reads up to count bytes from the start of the file at path, never
  // creating it and never waiting on it (a named pipe in a slot file's
  // place). A missing file, a folder, or a pipe or device with nothing to
  // give, reads as not existing, length 0; any other failure is a run-time
  // error at counter whose detail names the file.
  virtual FileStart readFileStart(const std::filesystem::path& path, long long count, int counter) = 0;
  // Creates the file, or empties an existing one; a failure is a run-time
  // error at atCreateFile naming the file.
  virtual std::unique_ptr<OutputFile> createFile(const std::filesystem::path& path) = 0;
  // Opens the file for writing as createFile does, with its errors (a
  // read-only file, a folder, a file locked on Windows), but empties
  // nothing: an existing file keeps its bytes until OutputFile::empty, and
  // a missing one is created (created says so). So several files can be
  // found writable before any of them is emptied.
  virtual std::unique_ptr<OutputFile> openForReplacing(const std::filesystem::path& path, bool& created) = 0;
  // Whether a rename could put a new file in path's place as the text
  // report would be written there: nothing there, or a file this process
  // may write (a folder, a read-only file or, on Windows, a file locked by
  // another program is the run-time error createFile would raise, at
  // atCreateFile, naming it). Touches nothing.
  virtual void checkReplaceable(const std::filesystem::path& path) = 0;
  // Where a document for path goes (OutputPlace). A folder there, a link
  // loop, a socket or a block device is a run-time error at atCreateFile
  // naming path ("out: cannot create: it is a directory"); anything else
  // the later create or rename reports.
  virtual OutputPlace outputPlace(const std::filesystem::path& path) = 0;
  // Opens the device or named pipe at path for writing as the shell's >
  // does, creating and emptying nothing (a pipe waits for its reader); a
  // failure is a run-time error at atCreateFile naming it.
  virtual std::unique_ptr<OutputFile> openStream(const std::filesystem::path& path) = 0;
  // Deletes one file by its exact name. A refused delete (read-only folder,
  // immutable file) is not an error: returns false and leaves the file.
  virtual bool deleteFile(const std::filesystem::path& path) = 0;
  // Deletes the files of dir that isTemporaryFileName names and that were
  // last changed more than age ago: left by a run that was killed outright.
  // Anything that cannot be looked at or deleted is left. The default asks
  // the operating system through std::filesystem.
  virtual void removeStaleTemporaryFiles(const std::filesystem::path& dir, std::chrono::seconds age);
  // Renames the file from to the name to, replacing a file of that name; a
  // failure is a run-time error naming to. The default is the operating
  // system's rename (std::filesystem), on every platform; a file system that
  // is not the operating system's overrides it.
  virtual void renameFile(const std::filesystem::path& from, const std::filesystem::path& to);
};

// The final target of path where it is a symbolic link (each target taken
// from its link's folder), else path itself; a chain of links too long to
// end is a run-time error at atCreateFile naming path ("it is a link loop").
std::filesystem::path finalLinkTarget(const std::filesystem::path& path);

// The run-time error of an output that names what cannot take a document:
// "out: cannot create: it is a directory".
[[noreturn]] void raiseNotWritable(const std::filesystem::path& path, const std::string& what);

// The operating system's file services. A write past the process's
// file-size limit fails as on a full disk (error 61); it does not end the
// process.
std::unique_ptr<FileSystem> makeNativeFileSystem();

// The text files at paths, each replaced only once all can be: every one is
// opened (openForReplacing) before any is emptied, so a file that cannot be
// written stops with its error while all of them are as they were (a file
// created for the attempt is deleted again). In the order of paths.
std::vector<TextOutput> replaceTextFiles(FileSystem& files, const std::vector<std::filesystem::path>& paths);

// A file written under a temporary name beside its final one
// (".frc_v7.csv.kestrel-<16 hex digits>.tmp" for frc_v7.csv) and renamed
// into place once whole, so that no reader ever sees it in part and an old
// file of its name stays as it was until then. Every failure is a run-time
// error naming the final file, not the temporary one. One not put in place
// is deleted when it goes, or by an end request (TemporaryPath) once
// removeTemporaryPathsOnEndRequests is on; one left by a kill that could not
// be caught is deleted by a later run (removeStaleTemporaryFiles).
// How old a temporary file of this program must be to count as left by a
// killed run (removeStaleTemporaryFiles), not as one another run is writing.
constexpr std::chrono::minutes staleTemporaryAge{10};

// Whether name is one this program gives a file it writes under a
// temporary name (".frc_v7.csv.kestrel-0123456789abcdef.tmp"): such files
// are no one's data, and every reader passes them over.
bool isTemporaryFileName(std::string_view name);

// A name beside path that no other run picks, as TemporaryFile writes it
// (isTemporaryFileName takes it).
std::filesystem::path temporaryPathFor(const std::filesystem::path& path);

class TemporaryFile {
 public:
  // Creates the temporary file.
  TemporaryFile(FileSystem& files, std::filesystem::path path);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void write(const std::string& bytes);
  // Closes the file and renames it to its final name, replacing a file there.
  void putInPlace();
  // Closes and deletes it; the final file is left as it was.
  void discard();

  const std::filesystem::path& path() const { return path_; }

 private:
  // Runs step; its error is told of the final file.
  template <typename Step>
  void asFinalFile(Step step);

  FileSystem& files_;
  std::filesystem::path path_;
  std::filesystem::path temporary_;            // empty once renamed or deleted
  std::optional<TemporaryPath> registration_;  // removes it on an end request
  std::unique_ptr<OutputFile> file_;
};

// Writes each (path, bytes) through files under a temporary name in the
// path's folder, then renames them into place in order, replacing files of
// those names: no reader ever sees one of them in part. Every place is
// checked (checkReplaceable) before the first rename, so a write that fails
// or a place that cannot be replaced (a folder, a read-only or locked file)
// replaces none of them, and the temporaries are gone. Only a rename that
// fails after those checks (a failing disk, a change by another program)
// leaves the files renamed before it replaced and the later ones as they
// were. A failure is a run-time error that names the file.
void writeFilesWhole(FileSystem& files,
                     const std::vector<std::pair<std::filesystem::path, std::string>>& contents);

}  // namespace km
