// The folder the program works in (--dir, or the current one), checked
// before anything runs, so that a wrong --dir gets a plain answer.
#pragma once

#include <filesystem>
#include <string>

#include "runtime/files/files.h"

namespace km {

struct WorkFolderProblem {
  // What keeps the program from working in the folder, as the end of a
  // sentence naming it ("no such folder", "not a folder", "no permission to
  // read this folder", "Input/output error"); empty when there is nothing.
  std::string words;
  // The disk failed the look (an I/O error): a run-time error, where a
  // folder that is missing, no folder or unreadable is a usage error.
  bool diskFailed = false;
  // The program's status for it: 1 for a disk that failed, else 2.
  int status() const { return diskFailed ? 1 : 2; }
};

// What keeps the program from working in folder; nothing when the folder
// can be listed and its files opened.
WorkFolderProblem workFolderProblem(FileSystem& files, const std::filesystem::path& folder);

}  // namespace km
