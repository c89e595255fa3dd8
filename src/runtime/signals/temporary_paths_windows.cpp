// Temporary paths on Windows: the console's control events come on a thread
// of their own, which takes the register's lock for good before it removes
// the paths, so the program cannot make or rename one meanwhile.
#include <windows.h>

#include <mutex>

#include "runtime/signals/temporary_paths.h"
#include "runtime/signals/temporary_paths_platform.h"

namespace km {

namespace {

// Recursive: a path may be made while another one's hold is on.
std::recursive_mutex registerLock;

BOOL WINAPI removeTemporariesAndEnd(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      registerLock.lock();  // never unlocked: the process ends
      removeTemporaryPaths();
      break;
  }
  return FALSE;  // the next handler, in the end the system's, ends the process as it would have
}

}  // namespace

EndRequestsDeferred::EndRequestsDeferred() : saved_{} { registerLock.lock(); }

EndRequestsDeferred::~EndRequestsDeferred() { registerLock.unlock(); }

bool removeFileNow(const wchar_t* path) {
  return DeleteFileW(path) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool removeFolderNow(const wchar_t* path) {
  return RemoveDirectoryW(path) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

void removeTemporaryPathsOnEndRequests() { SetConsoleCtrlHandler(removeTemporariesAndEnd, TRUE); }

}  // namespace km
