// What the program makes of files over the one file interface
// (file_system.h): saved games read as bytes at chosen positions, comment
// files read as one fixed record, report files written in large writes,
// and files written whole under a temporary name and renamed into place.
//
// Input files are opened for reading only and never created: a missing file
// simply reads as length 0. Into the game's folder go only the files the
// program makes there: the report files (text or CSV), a document --output
// names there, the journal when it is kept there, and the saved game
// --restore puts back.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/files/file_system.h"
#include "runtime/files/temporary_names.h"
#include "runtime/signals/temporary_paths.h"

namespace km {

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

// The final target of path where it is a symbolic link (each target taken
// from its link's folder), else path itself; a chain of links too long to
// end is a run-time error at atCreateFile naming path ("it is a link loop").
std::filesystem::path finalLinkTarget(const std::filesystem::path& path);

// The run-time error of an output that names what cannot take a document:
// "out: cannot create: it is a directory".
[[noreturn]] void raiseNotWritable(const std::filesystem::path& path, const std::string& what);

// The text files at paths, each replaced only once all can be: every one is
// opened (OutputMode::keep) before any is emptied, so a file that cannot be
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
