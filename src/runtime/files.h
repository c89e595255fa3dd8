// File services: the folder the program works in, names matched without
// regard to letter case, saved games read as bytes at chosen positions,
// comment files read as one fixed record, report files written through line
// by line, and the delete of one empty file by its exact name.
//
// Input files are opened for reading only and never created: a missing file
// simply reads as length 0, so nothing is ever written into the game's
// folder but the report files.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace km {

// Maps an operating-system error (errno) onto the system's error numbers.
int errorCodeFor(int osError);

// The regular files of one folder, looked up by name without regard to
// letter case; an exact-case match wins, otherwise the first in byte order.
class FolderIndex {
 public:
  // Lists dir once. A folder that cannot be listed (search but no read
  // permission) answers every name as itself: the caller's open tells.
  explicit FolderIndex(const std::filesystem::path& dir);
  std::optional<std::string> find(const std::string& name) const;

 private:
  std::map<std::string, std::vector<std::string>> byFoldedName_;
  bool listed_ = false;
};

// Finds one file in dir without listing the folder when the exact name exists.
std::optional<std::string> findFile(const std::filesystem::path& dir, const std::string& name);

// The first bytes of a file, read in one go, and the file's length.
struct FileStart {
  bool exists = false;
  long long length = 0;
  std::string bytes;  // at most the bytes asked for; fewer when the file is shorter
};

// Reads up to `count` bytes from the start of the file at path. A missing
// file (or a directory) reads as not existing, length 0; any other failure is
// a run-time error whose detail names the file.
FileStart readFileStart(const std::filesystem::path& path, long long count, int counter);

// A file read as bytes at chosen positions. Positions at or beyond the end
// are accepted and read as nothing.
class ByteFile {
 public:
  ByteFile() = default;
  // Reads the file's first `needed` bytes (all a reader will ever look at).
  static ByteFile open(const std::filesystem::path& path, long long needed, int counter);
  long long length() const { return length_; }
  bool exists() const { return exists_; }
  // Up to count bytes from position; fewer, or none, where the file ends.
  std::string readBytes(long long position, int count) const;

 private:
  bool exists_ = false;
  long long length_ = 0;
  std::string bytes_;
};

// A record of recordLength bytes, read as if the file were padded with zero bytes.
std::string firstRecord(const FileStart& file, int recordLength);

// A text file written through: every line reaches the operating system, in
// one write call, before the program goes on. Lines end with CR LF.
class TextOutput {
 public:
  // Creates the file, or empties an existing one.
  static TextOutput create(const std::filesystem::path& path);
  TextOutput(TextOutput&& other) noexcept;
  TextOutput& operator=(TextOutput&& other) noexcept;
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;
  ~TextOutput();

  void writeLine(const std::string& text);
  void close();

 private:
  TextOutput(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::filesystem::path path_;
};

// Writes each (path, bytes) under a temporary name in the path's folder, then
// renames them into place in order, replacing files of those names: no
// reader ever sees one of them in part, and when a write fails none is
// replaced and the temporaries are gone. A failure is a run-time error that
// names the file.
void writeFilesWhole(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

// Deletes one file by its exact name. A refused delete (read-only folder,
// immutable file) is not an error: returns false and leaves the file.
bool deleteFile(const std::filesystem::path& path);

}  // namespace km
