#include "support/unprivileged.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace km::test {

int runUnprivileged(const std::function<int()>& body) {
  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    constexpr gid_t nobodyGroup = 65534;
    constexpr uid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgid(nobodyGroup) != 0 || ::setuid(nobody) != 0)) ::_exit(120);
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
