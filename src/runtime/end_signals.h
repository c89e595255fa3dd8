// The signals that end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT) while
// the terminal is in curses mode. Their handler only records the signal and
// writes a byte to a wake-up pipe; the input calls see the record, so the
// program unwinds, restores the terminal, and then re-raises the signal with
// its default action for the right exit status.
#pragma once

#include <csignal>

namespace km {

class EndSignals {
 public:
  // Installs the handlers (a signal ignored at start, as for a background
  // job, stays ignored) and opens the wake-up pipe.
  EndSignals();
  // Puts the earlier dispositions back and closes the pipe.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // Readable when a signal has come: poll it together with the terminal.
  int wakeFd() const { return readFd_; }
  // The signal that came and was not yet taken, or 0; empties the pipe.
  int take();
  // Like take() but leaves the record in place.
  int pending() const;
  // Puts the earlier dispositions back now (idempotent).
  void release();

 private:
  static constexpr int count = 4;
  struct sigaction previous_[count] = {};
  bool installed_[count] = {};
  int readFd_ = -1;
  int writeFd_ = -1;
  bool released_ = false;
};

// Restores the default action of sig, unblocks it and raises it, so the
// process ends as that signal would have ended it (status 128 + sig in a
// shell). Falls back to _exit(128 + sig) should the signal not end it.
[[noreturn]] void reraiseSignal(int sig);

}  // namespace km
