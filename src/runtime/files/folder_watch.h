// Waiting, without using the processor, until the entries of a folder change
// or a request to end the program comes: the operating system's change
// notifications (inotify on Linux, ReadDirectoryChangesW on Windows) and the
// end requests, in folder_watch_posix.cpp and folder_watch_windows.cpp.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/signals/end_requests.h"

namespace km {

struct FolderWake {
  enum class Kind { changed, quiet, endRequested, folderGone };
  Kind kind = Kind::quiet;
  // changed: the names (UTF-8) of the entries that changed, in the order
  // told, perhaps more than once.
  std::vector<std::string> names;
  // changed: more changed than the system could name; any entry may have.
  bool anyName = false;
  // folderGone: what happened to it, in words.
  std::string reason;

  static FolderWake of(Kind kind) {
    FolderWake wake;
    wake.kind = kind;
    return wake;
  }
};

class FolderWatch : public EndRequests {
 public:
  // Waits until entries of the folder change, an end request comes or the
  // folder goes (deleted, moved away, its disk unmounted), or until timeout
  // has passed (kind quiet); with no timeout, for as long as it takes.
  virtual FolderWake wait(std::optional<std::chrono::milliseconds> timeout) = 0;
};

// Watches the entries directly inside folder (not those of its sub-folders)
// and holds back the end requests. A folder that cannot be watched is a
// std::runtime_error saying why.
std::unique_ptr<FolderWatch> watchFolder(const std::filesystem::path& folder);

}  // namespace km
