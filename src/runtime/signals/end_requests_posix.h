// The end requests on POSIX systems: the signals SIGINT, SIGTERM, SIGHUP and
// SIGQUIT. Their handler only records the signal and writes a byte to a
// wake-up pipe, which the curses back end and the folder watch poll with
// what they wait for; the program unwinds (restoring the terminal) and then
// re-raises the signal with its default action for the right exit status.
#pragma once

#include <csignal>

#include "runtime/signals/end_requests.h"

namespace km {

inline constexpr int endSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

class PosixEndRequests : public EndRequests {
 public:
  // Installs the handlers (a signal ignored at start, as for a background
  // job, stays ignored) and opens the wake-up pipe.
  PosixEndRequests();
  // Puts the earlier dispositions back and closes the pipe.
  ~PosixEndRequests() override;
  PosixEndRequests(const PosixEndRequests&) = delete;
  PosixEndRequests& operator=(const PosixEndRequests&) = delete;

  // Readable when a signal has come: poll it together with the terminal.
  int wakeFd() const { return readFd_; }
  // The signal that came and was not yet taken, or 0; empties the pipe.
  int take();
  // Like take() but leaves the record in place.
  int pending() override;
  // Stops recording and puts the earlier dispositions back now (idempotent).
  void release();

 private:
  static constexpr int count = 4;
  struct sigaction previous_[count] = {};
  bool installed_[count] = {};
  int readFd_ = -1;
  int writeFd_ = -1;
  bool released_ = false;
};

}  // namespace km
