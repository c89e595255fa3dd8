// The run-time error and the program-end signals that every layer raises.
//
// A failing service throws RuntimeError; the top level turns it into the
// fatal-error stop (the "Error n at pgm-ctr:" report). Quitting and the break
// key throw ProgramEnd, so the whole program unwinds, closing its files, and
// tests can run it many times in one process.
#pragma once

#include <stdexcept>
#include <string>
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

struct RuntimeError : std::runtime_error {
  // detail says in words what failed, for the line on stderr after the
  // terminal is restored; the screen report shows only the numbers.
  RuntimeError(int code, int counter, const std::string& detail)
      : std::runtime_error(detail), code(code), counter(counter) {}
  int code;
  int counter;
};

[[noreturn]] inline void raiseError(int code, int counter, const std::string& detail) {
  throw RuntimeError(code, counter, detail);
}

// An error's words for a line that names what failed already: detail
// without the "<named>: " the file services put first, so that no line
// says a name twice ("loop1: loop1: cannot open").
inline std::string detailAfter(const std::string& named, const std::string& detail) {
  if (!named.empty() && detail.size() > named.size() + 2 && detail.starts_with(named) &&
      detail.compare(named.size(), 2, ": ") == 0)
    return detail.substr(named.size() + 2);
  return detail;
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
