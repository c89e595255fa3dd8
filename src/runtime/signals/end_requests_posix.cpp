// Recording the end signals, and ending as a signal would.
#include "runtime/signals/end_requests_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace km {

namespace {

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

PosixEndRequests::PosixEndRequests() {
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

PosixEndRequests::~PosixEndRequests() {
  release();
  close(readFd_);
  close(writeFd_);
}

void PosixEndRequests::release() {
  if (released_) return;
  released_ = true;
  for (int i = 0; i < count; ++i)
    if (installed_[i]) sigaction(endSignals[i], &previous_[i], nullptr);
  wakeWriteFd = -1;
}

int PosixEndRequests::take() {
  char buffer[64];
  while (read(readFd_, buffer, sizeof buffer) > 0) {
  }
  int sig = caughtSignal;
  caughtSignal = 0;
  return sig;
}

int PosixEndRequests::pending() { return caughtSignal; }

std::unique_ptr<EndRequests> holdEndRequests() { return std::make_unique<PosixEndRequests>(); }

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
