// The signals that end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT) while
// the terminal is in curses mode. Their handler only records the signal and
// writes a byte to a wake-up pipe; the input calls see the record, so the
// program unwinds, restores the terminal, and then re-raises the signal with
// its default action for the right exit status.
#pragma once

#include <csignal>

#include "runtime/signals/end_signals.h"

namespace km {

class PosixEndSignals : public EndSignals {
 public:
  // Installs the handlers (a signal ignored at start, as for a background
  // job, stays ignored) and opens the wake-up pipe.
  PosixEndSignals();
  // Puts the earlier dispositions back and closes the pipe.
  ~PosixEndSignals() override;
  PosixEndSignals(const PosixEndSignals&) = delete;
  PosixEndSignals& operator=(const PosixEndSignals&) = delete;

  // Readable when a signal has come: poll it together with the terminal.
  int wakeFd() const { return readFd_; }
  // Empties the pipe as well.
  int take() override;
  int pending() const override;
  void release() override;

 private:
  static constexpr int count = 4;
  struct sigaction previous_[count] = {};
  bool installed_[count] = {};
  int readFd_ = -1;
  int writeFd_ = -1;
  bool released_ = false;
};

}  // namespace km
