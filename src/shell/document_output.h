// Where a batch command's document goes: the standard output, or the file
// named by --output, written whole.
//
// A command writes its document (a listing, a JSON document, a page) to an
// std::ostream and returns its exit status; writeDocument gives it that
// stream and makes sure what the command wrote arrived. Any command that
// prints a document takes --output through this one function.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "runtime/files/files.h"

namespace km {

// How a command's document ended: its exit status, and whether it reports
// nothing at all (a report of slots that were all empty).
struct DocumentEnd {
  DocumentEnd(int status, bool reportsNothing = false) : status(status), reportsNothing(reportsNothing) {}
  int status;
  bool reportsNothing;
};

// The command that writes the document to the stream it is given and
// returns how it ended (its own messages go to its own stderr).
using DocumentWriter = std::function<DocumentEnd(std::ostream& out)>;

// Without output, runs write on standardOutput and checks it
// (checkedStandardOutput). With output, the document goes to that file
// instead (a path as typed: relative to the current folder, not to --dir):
// written under a temporary name in the file's folder (TemporaryFile) and
// renamed into place when write returns, so the file holds exactly the bytes
// stdout would have got. An old file of that name stays whole when it is one
// the user may not write (read-only, or on Windows held by another program:
// refused before the command runs, as the shell's > refuses it), when the
// file cannot be created, written or renamed (a line on err naming the
// file, status 1), and when the command fails before writing a byte (a
// catalogue that cannot be read: its status, as with stdout, which got
// nothing either) or fails with a document that reports nothing (only empty
// slots named). A command that gives status 1 for one bad slot but writes
// its document still has the document put in place.
//
// A symbolic link there is followed: its final target is replaced (the
// temporary file made beside it) and the link stays. A character device or
// a named pipe (/dev/null, NUL, CON) is written into directly, as the
// shell's > does; a folder, a link loop or a socket there is an error.
int writeDocument(FileSystem& files, const std::optional<std::filesystem::path>& output,
                  std::ostream& standardOutput, std::ostream& err, const DocumentWriter& write);

// status, once out is flushed; 1 instead of 0, and a line on err, when out
// could not take everything (a full disk, say): a listing cut short is no
// success.
int checkedStandardOutput(std::ostream& out, std::ostream& err, int status);

}  // namespace km
