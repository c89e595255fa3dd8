// The end requests on Windows: the console's control events. A handler,
// which the console runs on a thread of its own, only records the event and
// sets a wake-up event, which the console back end and the folder watch wait
// on with what they wait for. Closing the console window, logging off and
// shutting down are end requests: the handler then holds the console's
// ending back, so the program unwinds, closes its files and puts the console
// back before the process ends. Ctrl+C and Ctrl+Break are the break key of
// the console back end, and end requests for a batch command.
#pragma once

#include "runtime/signals/end_requests.h"

namespace km {

// What the program ends with after the break key (Ctrl+C, Ctrl+Break), as
// on POSIX systems, where a shell shows 128 + SIGINT: a script sees the
// same status on both.
inline constexpr unsigned breakKeyExitStatus = 130;
// What a console program ends with when its console closes, Windows logs
// off or shuts down: the status Windows itself gives it.
inline constexpr unsigned closedConsoleExitStatus = 0xC000013A;

class WinEndRequests : public EndRequests {
 public:
  // What pending() gives for Ctrl+C and Ctrl+Break, which have no event
  // number of their own that is not 0.
  static constexpr int breakRequest = 1;
  enum class BreakKey { isKey, endsProgram };
  // Installs the handler and creates the wake-up event.
  explicit WinEndRequests(BreakKey breakKey = BreakKey::isKey);
  ~WinEndRequests() override;
  WinEndRequests(const WinEndRequests&) = delete;
  WinEndRequests& operator=(const WinEndRequests&) = delete;

  // Set when an event came: wait on it together with the console input.
  void* wakeEvent() const { return wake_; }
  // Whether Ctrl+C or Ctrl+Break came since the last call.
  bool takeBreak();
  // The end request (the console's event number: 2 close, 5 log-off,
  // 6 shutdown) that came and was not yet taken, or 0.
  int take();
  // isKey: like take() but leaves the record in place. endsProgram: the end
  // request or break that came first, for good (breakRequest for a break),
  // for reraiseSignal.
  int pending() override;
  // Stops recording and puts the earlier handling back now (idempotent).
  void release();

 private:
  BreakKey breakKey_;
  int seen_ = 0;          // endsProgram: what pending() has given
  void* wake_ = nullptr;  // HANDLE
  bool released_ = false;
};

}  // namespace km
