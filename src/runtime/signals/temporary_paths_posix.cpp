// Temporary paths on POSIX: end signals blocked while the register changes,
// and a handler that removes the paths and re-raises the signal.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "runtime/signals/end_requests_posix.h"
#include "runtime/signals/temporary_paths.h"
#include "runtime/signals/temporary_paths_platform.h"

namespace km {

namespace {

sigset_t endSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : endSignals) sigaddset(&set, sig);
  return set;
}

extern "C" void removeTemporariesAndEnd(int sig) {
  removeTemporaryPaths();
  reraiseSignal(sig);
}

}  // namespace

static_assert(sizeof(sigset_t) <= sizeof(unsigned long long[16]));

EndRequestsDeferred::EndRequestsDeferred() {
  sigset_t set = endSignalSet();
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &set, &previous);
  std::memcpy(saved_, &previous, sizeof previous);
}

EndRequestsDeferred::~EndRequestsDeferred() {
  sigset_t previous;
  std::memcpy(&previous, saved_, sizeof previous);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

bool removeFileNow(const char* path) { return ::unlink(path) == 0 || errno == ENOENT; }

bool removeFolderNow(const char* path) { return ::rmdir(path) == 0 || errno == ENOENT; }

void removeTemporaryPathsOnEndRequests() {
  struct sigaction action = {};
  action.sa_handler = removeTemporariesAndEnd;
  action.sa_mask = endSignalSet();
  for (int sig : endSignals) {
    struct sigaction current = {};
    sigaction(sig, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

}  // namespace km
