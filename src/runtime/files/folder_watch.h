// Waiting, without using the processor, until the entries of a folder change
// or a request to end the program comes: the operating system's change
// notifications (inotify on Linux, ReadDirectoryChangesW on Windows) and its
// end requests (SIGINT, SIGTERM, SIGHUP; Ctrl+C, Ctrl+Break and a closed
// console on Windows), in folder_watch_posix.cpp and folder_watch_windows.cpp.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace km {

// The end requests, held back while an object of this lives so that the
// work in hand can be finished before the program ends.
class EndRequests {
 public:
  virtual ~EndRequests() = default;
  // The request that came (a number for reraiseSignal), or 0.
  virtual int pending() = 0;
};

std::unique_ptr<EndRequests> holdEndRequests();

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
