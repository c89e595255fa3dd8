// Paths the process is making under temporary names (a file written whole
// before it is renamed into place, a folder being filled), removed should an
// end request end the process before they are put in place or cleaned up:
// Ctrl+C, a kill or a closed console leaves no litter in the user's folder.
//
// The register is the program's one piece of process-wide state: an end
// request arrives as a signal (POSIX) or on a thread of the system's
// (Windows), which can reach nothing else. It holds up to 64 paths at a
// time; one more is still made and cleaned up as usual, only not on an end
// request.
//
// Use: make the path inside the TemporaryPath's constructor, put it in place
// (or remove it) inside settle(). Both run with end requests held back, so
// an end request sees each path either made and registered or not there.
// A folder is removed once empty: register it first, then each file made in
// it; on an end request files go first, then folders, innermost first.
#pragma once

#include <filesystem>
#include <functional>

namespace km {

class TemporaryPath {
 public:
  enum class Kind { file, folder };
  // Registers path and runs make, which creates it. If make throws, nothing
  // stays registered.
  TemporaryPath(const std::filesystem::path& path, Kind kind, const std::function<void()>& make);
  // Unregisters; the path is left as it is.
  ~TemporaryPath();
  TemporaryPath(const TemporaryPath&) = delete;
  TemporaryPath& operator=(const TemporaryPath&) = delete;

  // Runs done, which renames the path into place or removes it, then
  // unregisters it. If done throws, the path stays registered.
  void settle(const std::function<void()>& done);

 private:
  int entry_ = -1;  // its place in the register; -1 when not (or no longer) registered
};

// From here on an end request (SIGINT, SIGTERM, SIGHUP, SIGQUIT; on Windows
// Ctrl+C, Ctrl+Break, a closed console, log-off, shut-down) removes the
// registered paths and then ends the process: with the signal, or on
// Windows with 130 for the break key (as SIGINT gives in a POSIX shell) and
// the system's own status for a closed console. For the batch commands,
// which have no screen to restore. A signal ignored when it is called
// (nohup, a background job) stays ignored.
void removeTemporaryPathsOnEndRequests();

// Defers the end requests for its lifetime (POSIX: blocks the end signals;
// Windows: keeps the end handler waiting), so that what is done meanwhile is
// done whole or not begun: the register and the path it names change
// together, and a batch command writes a slot's two report files both. An
// end request that came meanwhile ends the process once the outermost one
// goes. Nothing inside may wait on anything outside the program (a pipe's
// reader, say): the end request would wait as long.
class EndRequestsDeferred {
 public:
  EndRequestsDeferred();
  ~EndRequestsDeferred();
  EndRequestsDeferred(const EndRequestsDeferred&) = delete;
  EndRequestsDeferred& operator=(const EndRequestsDeferred&) = delete;

 private:
  unsigned long long saved_[16];  // the platform's saved state (a signal mask)
};

// Removes every registered path now (async-signal-safe on POSIX), for an
// end handler of another kind to call before it ends the process.
void removeTemporaryPaths();

}  // namespace km
