// Recording console control events.
#include "runtime/signals/end_requests_windows.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace km {

namespace {

// The console ends the process as soon as the handler of a close returns;
// Windows allows about 5 s before it ends it anyway.
constexpr DWORD closeGraceMs = 10000;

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

WinEndRequests::WinEndRequests(BreakKey breakKey) : breakKey_(breakKey) {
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

WinEndRequests::~WinEndRequests() {
  release();
  CloseHandle(wake_);
}

void WinEndRequests::release() {
  if (released_) return;
  released_ = true;
  SetConsoleCtrlHandler(onControlEvent, FALSE);
  wakeHandle = nullptr;
}

bool WinEndRequests::takeBreak() {
  ResetEvent(wake_);  // what it stood for is looked at from here on
  return breakRequested.exchange(false);
}

int WinEndRequests::take() { return endRequest.exchange(0); }

int WinEndRequests::pending() {
  if (breakKey_ == BreakKey::isKey) return endRequest;
  if (seen_ == 0) {
    if (int request = take())
      seen_ = request;
    else if (takeBreak())
      seen_ = breakRequest;
  }
  return seen_;
}

std::unique_ptr<EndRequests> holdEndRequests() {
  return std::make_unique<WinEndRequests>(WinEndRequests::BreakKey::endsProgram);
}

void reraiseSignal(int request) {
  std::fflush(nullptr);
  ExitProcess(request == WinEndRequests::breakRequest ? breakKeyExitStatus : closedConsoleExitStatus);
}

}  // namespace km
