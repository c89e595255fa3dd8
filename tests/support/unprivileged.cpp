#include "support/unprivileged.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace km::test {

namespace {
constexpr int cannotDrop = 120;

// Becomes nobody when root; false when that is refused.
bool dropRoot() {
  constexpr gid_t nobodyGroup = 65534;
  constexpr uid_t nobody = 65534;
  return ::geteuid() != 0 || (::setgid(nobodyGroup) == 0 && ::setuid(nobody) == 0);
}
}  // namespace

bool unprivilegedRunsHere() {
  static const bool runs = runUnprivileged([] { return 0; }) == 0;
  return runs;
}

int runUnprivileged(const std::function<int()>& body) {
  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!dropRoot()) ::_exit(cannotDrop);
    int status = 121;
    try {
      status = body();
    } catch (...) {
      status = 122;
    }
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace km::test
