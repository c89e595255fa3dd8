// Recording console control events.
#include "runtime/signals/end_signals_windows.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace km {

namespace {

// The console ends the process as soon as the handler of a close returns;
// Windows allows about 5 s before it ends it anyway.
constexpr DWORD closeGraceMs = 10000;
// What a console process ended by a control event ends with.
constexpr UINT controlEventExitStatus = 0xC000013A;

// The only state the handler can reach.
std::atomic<bool> breakRequested{false};
std::atomic<int> endRequest{0};
std::atomic<HANDLE> wakeHandle{nullptr};

BOOL WINAPI onControlEvent(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      breakRequested = true;
      if (HANDLE wake = wakeHandle) SetEvent(wake);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      endRequest = static_cast<int>(type);
      if (HANDLE wake = wakeHandle) SetEvent(wake);
      // The program ends the process itself once it has unwound.
      Sleep(closeGraceMs);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

WinEndSignals::WinEndSignals() {
  wake_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (wake_ == nullptr) throw std::runtime_error("cannot create the console's wake-up event");
  breakRequested = false;
  endRequest = 0;
  wakeHandle = wake_;
  if (!SetConsoleCtrlHandler(onControlEvent, TRUE)) {
    CloseHandle(wake_);
    throw std::runtime_error("cannot take the console's control events");
  }
}

WinEndSignals::~WinEndSignals() {
  release();
  CloseHandle(wake_);
}

void WinEndSignals::release() {
  if (released_) return;
  released_ = true;
  SetConsoleCtrlHandler(onControlEvent, FALSE);
  wakeHandle = nullptr;
}

bool WinEndSignals::takeBreak() {
  ResetEvent(wake_);  // what it stood for is looked at from here on
  return breakRequested.exchange(false);
}

int WinEndSignals::take() { return endRequest.exchange(0); }

int WinEndSignals::pending() const { return endRequest; }

void reraiseSignal(int) {
  std::fflush(nullptr);
  ExitProcess(controlEventExitStatus);
}

}  // namespace km
