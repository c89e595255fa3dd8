// The requests from outside that end the program: the signals SIGINT,
// SIGTERM, SIGHUP and SIGQUIT on POSIX systems, the console's control events
// on Windows. Their handler only notes the request; the program looks at it
// when it can stop (the terminal back ends in their input calls, --record
// between slots, --watch between waits), unwinds, and main then ends the
// process as the request would have ended it.
#pragma once

#include <memory>

namespace km {

class EndRequests {
 public:
  virtual ~EndRequests() = default;
  // The request that came (a number for reraiseSignal), or 0.
  virtual int pending() = 0;
};

// The end requests noted, not acted on, while the object lives, for a batch
// command to finish the work in hand first. On Windows Ctrl+C and Ctrl+Break
// are end requests here as well.
std::unique_ptr<EndRequests> holdEndRequests();

// Ends the process as the end request sig would have ended it with its
// default handling (on POSIX, status 128 + sig in a shell).
[[noreturn]] void reraiseSignal(int sig);

}  // namespace km
