// The console control events while the console back end holds the screen.
// A handler, which the console runs on a thread of its own, only records the
// event and sets a wake-up event; the input calls see the record. Ctrl+C and
// Ctrl+Break are the break key, not an end request. Closing the console
// window, logging off and shutting down are end requests: the handler then
// holds the console's ending back, so the program unwinds, closes its files
// and puts the console back before the process ends.
#pragma once

#include "runtime/signals/end_signals.h"

namespace km {

class WinEndSignals : public EndSignals {
 public:
  // Installs the handler and creates the wake-up event.
  WinEndSignals();
  ~WinEndSignals() override;
  WinEndSignals(const WinEndSignals&) = delete;
  WinEndSignals& operator=(const WinEndSignals&) = delete;

  // Set when an event came: wait on it together with the console input.
  void* wakeEvent() const { return wake_; }
  // Whether Ctrl+C or Ctrl+Break came since the last call.
  bool takeBreak();
  // The end request (the console's event number: 2 close, 5 log-off,
  // 6 shutdown) that came and was not yet taken, or 0.
  int take() override;
  int pending() const override;
  void release() override;

 private:
  void* wake_ = nullptr;  // HANDLE
  bool released_ = false;
};

}  // namespace km
