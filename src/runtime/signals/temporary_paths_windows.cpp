// Temporary paths on Windows: the console's control events come on a thread
// of their own, which takes the register's lock for good before it removes
// the paths, so the program cannot make or rename one meanwhile, and then
// ends the process itself: the system's own handling would end it with a
// status of its choosing (0 under some consoles), and a script would take a
// break for success.
#include <windows.h>

#include <atomic>
#include <mutex>

#include "runtime/signals/end_requests_windows.h"
#include "runtime/signals/temporary_paths.h"
#include "runtime/signals/temporary_paths_platform.h"

namespace km {

namespace {

// Recursive: a path may be made while another one's hold is on.
std::recursive_mutex registerLock;
// How deep the holds of the program's thread are; changed under the lock.
int holdDepth = 0;
// Set by the end handler before it waits for the lock: a hold that would
// begin then waits for the end instead, so that the handler is never kept
// waiting by one hold after another.
std::atomic<bool> ending{false};

BOOL WINAPI removeTemporariesAndEnd(DWORD type) {
  UINT status = 0;
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      status = breakKeyExitStatus;
      break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      status = closedConsoleExitStatus;
      break;
    default:
      return FALSE;
  }
  ending = true;
  registerLock.lock();  // never unlocked: the process ends
  removeTemporaryPaths();
  // Ended at once, without the C runtime's exit handling, which could wait
  // on a lock the stopped program thread holds. Every file write has
  // reached the system already; what the standard output has not yet been
  // given is lost, as a signal loses it on POSIX.
  TerminateProcess(GetCurrentProcess(), status);
  return TRUE;
}

}  // namespace

EndRequestsDeferred::EndRequestsDeferred() : saved_{} {
  registerLock.lock();
  if (ending && holdDepth == 0) {
    registerLock.unlock();
    Sleep(INFINITE);  // the end handler ends the process
  }
  ++holdDepth;
}

EndRequestsDeferred::~EndRequestsDeferred() {
  --holdDepth;
  registerLock.unlock();
}

bool removeFileNow(const wchar_t* path) {
  return DeleteFileW(path) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool removeFolderNow(const wchar_t* path) {
  return RemoveDirectoryW(path) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

void removeTemporaryPathsOnEndRequests() { SetConsoleCtrlHandler(removeTemporariesAndEnd, TRUE); }

}  // namespace km
