// The run-time error and the program-end signals that every layer raises.
//
// A failing service throws RuntimeError; the top level turns it into the
// fatal-error stop (the "Error n at pgm-ctr:" report). A failure of a file
// keeps the file's path and the system's error as data (FileFailure); the
// message is composed where it is shown. Quitting and the break
// key throw ProgramEnd, so the whole program unwinds, closing its files, and
// tests can run it many times in one process.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace km {

// The error numbers the system can report.
enum ErrorCode : int {
  errIllegalFunctionCall = 5,
  errSystem = 51,
  errFileNotFound = 53,
  errBadFileMode = 54,
  errDeviceIo = 57,
  errDiskFull = 61,
  errTooManyFiles = 67,
  errPermissionDenied = 70,
  errDiskNotReady = 71,
  errDiskMedia = 72,
  errPathAccess = 75,
  errPathNotFound = 76,
};

// Where a failure happened: shown after " at pgm-ctr:". Field reads of a saved
// game use the field's offset instead, which locates the step even better.
enum FailurePoint : int {
  atBlanks = 3,
  atTextColour = 11,
  atCursor,
  atOpenComment = 21,
  atOpenSavedGame,
  atCreateFile,  // any file the program writes: report files, documents, snapshots
  atWriteFile,
  atIdLetter = 31,
};

// What a failure of a file service is of, kept as data so that the line
// that tells it names the file as the user knows it: which file or folder,
// what could not be done to it, and why, in the system's words.
struct FileFailure {
  FileFailure(std::filesystem::path path, std::string action, std::string reason = {},
              std::error_code system = {}, bool wholePath = false)
      : path(std::move(path)),
        action(std::move(action)),
        reason(std::move(reason)),
        system(system),
        wholePath(wholePath) {}

  std::filesystem::path path;  // as the service was given it
  std::string action;          // "cannot open"
  std::string reason;          // "Permission denied"; empty when the action says it all
  std::error_code system;      // the system's own error, where there was one
  // Told by its whole path (a folder listed), not by its name alone.
  bool wholePath = false;
};

struct RuntimeError : std::runtime_error {
  // detail says in words what failed, for the line on stderr after the
  // terminal is restored; the screen report shows only the numbers.
  RuntimeError(int code, int counter, const std::string& detail)
      : std::runtime_error(detail), code(code), counter(counter) {}
  // A failure of a file: what() names it by its name (or whole path) and
  // says the action and the reason ("SAVE001.DAT: cannot open: Permission
  // denied").
  RuntimeError(int code, int counter, FileFailure failure);

  int code;
  int counter;
  std::optional<FileFailure> file;  // when it is a failure of a file

  // The line that names the file as named does ("out/slots.json: cannot
  // create: ..."); what() for a failure of no file.
  std::string namedAs(const std::string& named) const;
  // The words for a line that names path already: the action and reason
  // without the file's name when the failure is of path, else what(), so
  // that no line says a name twice ("loop1: loop1: cannot open").
  std::string wordsAfter(const std::filesystem::path& path) const;
  // The same failure told of the file at path: a temporary file's, of the
  // file it stands for; with action in place of the failure's own where
  // that would say what was not done ("cannot create its new copy ..."
  // where only the copy was refused). A failure of no file names path first.
  RuntimeError about(const std::filesystem::path& path, const std::string& action = {}) const;
};

[[noreturn]] inline void raiseError(int code, int counter, const std::string& detail) {
  throw RuntimeError(code, counter, detail);
}

[[noreturn]] inline void raiseError(int code, int counter, FileFailure failure) {
  throw RuntimeError(code, counter, std::move(failure));
}

// Thrown to end the program: by a quit key (status 0), by the break key
// (status 130) or by a signal (signal set; the caller re-raises it);
// message, when not empty, is said on stderr once the terminal is restored.
// The console and the terminal back end throw it from deep inside: any text
// write, key read or wait may end the program, and the end travels up
// through every caller to the session's top. That asks two things of all the
// code in between. No catch (...): it would swallow the end (catch
// RuntimeError, or what is meant, by name). No drawing, key reading or other
// console call in a destructor: destructors run while the end unwinds, and a
// console call there may throw again, which ends the process by
// std::terminate; let destructors close files and free memory only.
struct ProgramEnd {
  ProgramEnd() = default;
  ProgramEnd(int status, int signal, std::string message = {})
      : status(status), signal(signal), message(std::move(message)) {}

  int status = 0;
  int signal = 0;
  std::string message;
};

}  // namespace km
