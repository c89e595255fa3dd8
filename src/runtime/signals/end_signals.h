// The requests from outside that end the program while the terminal back end
// holds the screen: signals on POSIX systems, console control events on
// Windows. The recording side only notes the request; the back end's input
// calls see it, so the program unwinds and restores the terminal, and main
// then ends the process as the request would have ended it.
#pragma once

namespace km {

class EndSignals {
 public:
  virtual ~EndSignals() = default;
  // The request that came and was not yet taken (its signal number), or 0.
  virtual int take() = 0;
  // Like take() but leaves the record in place.
  virtual int pending() const = 0;
  // Stops recording and puts the earlier handling back now (idempotent).
  virtual void release() = 0;
};

// Ends the process as the end request sig would have ended it with its
// default handling (on POSIX, status 128 + sig in a shell).
[[noreturn]] void reraiseSignal(int sig);

}  // namespace km
