// Recording end signals for the curses back end, and ending as a signal would.
#include "runtime/signals/end_signals_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace km {

namespace {

constexpr int endSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The only state a signal handler can reach: the signal that came and the
// pipe end that wakes the waiting input call.
volatile std::sig_atomic_t caughtSignal = 0;
volatile std::sig_atomic_t wakeWriteFd = -1;

extern "C" void recordEndSignal(int sig) {
  int savedErrno = errno;
  caughtSignal = sig;
  int fd = wakeWriteFd;
  if (fd >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

PosixEndSignals::PosixEndSignals() {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("cannot create the signal pipe: ") + std::strerror(errno));
  readFd_ = fds[0];
  writeFd_ = fds[1];
  caughtSignal = 0;
  wakeWriteFd = writeFd_;

  struct sigaction action = {};
  action.sa_handler = recordEndSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : endSignals) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < count; ++i) {
    struct sigaction current = {};
    sigaction(endSignals[i], nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;
    installed_[i] = sigaction(endSignals[i], &action, &previous_[i]) == 0;
  }
}

PosixEndSignals::~PosixEndSignals() {
  release();
  close(readFd_);
  close(writeFd_);
}

void PosixEndSignals::release() {
  if (released_) return;
  released_ = true;
  for (int i = 0; i < count; ++i)
    if (installed_[i]) sigaction(endSignals[i], &previous_[i], nullptr);
  wakeWriteFd = -1;
}

int PosixEndSignals::take() {
  char buffer[64];
  while (read(readFd_, buffer, sizeof buffer) > 0) {
  }
  int sig = caughtSignal;
  caughtSignal = 0;
  return sig;
}

int PosixEndSignals::pending() const { return caughtSignal; }

// Restores the default action of sig, unblocks it and raises it; falls back
// to _exit(128 + sig) should the signal not end the process.
void reraiseSignal(int sig) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);
}

}  // namespace km
