// What the Windows file services share: a handle closed at the end of its
// scope, the sharing every open grants, and the run-time error a failed
// call raises.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace km {

// Full sharing, so a saved game the game itself holds open can still be
// read, and report files can be read while they are written.
constexpr DWORD fullSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Closes a file handle at the end of its scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes it now; whether the system could.
  bool close() {
    bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// The run-time error for a failed call on the file at path: its number from
// the Windows error, the file (told by its name, or its whole path), what
// failed and the system's words.
[[noreturn]] void raiseWindowsError(DWORD error, int counter, const std::string& what,
                                    const std::filesystem::path& path, bool wholePath = false);

}  // namespace km
