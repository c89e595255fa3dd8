// The folder watch on Windows: ReadDirectoryChangesW, overlapped, on the
// folder's handle, waited on together with the console control events'
// wake-up event.
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "runtime/signals/end_requests_windows.h"
#include "runtime/files/folder_watch.h"
#include "runtime/files/handle_windows.h"
#include "runtime/files/long_path_windows.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"
#include "runtime/text/utf8_windows.h"

namespace km {

namespace {

constexpr DWORD watchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                 FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE |
                                 FILE_NOTIFY_CHANGE_ATTRIBUTES;
// How often a wait looks whether the folder is still there: under Wine a
// read does not always end when the folder itself is deleted (seen on a busy
// machine, the entries' deletions taken and then nothing), and the watch
// would wait on a deleted folder for ever.
constexpr std::chrono::milliseconds folderLookInterval{1000};

bool isFolder(const std::filesystem::path& path) {
  DWORD attributes = GetFileAttributesW(apiPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

class WinFolderWatch : public FolderWatch {
 public:
  explicit WinFolderWatch(const std::filesystem::path& folder) : folder_(folder), buffer_(16 * 1024) {
    folderHandle_ = CreateFileW(apiPath(folder).c_str(), FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (folderHandle_ == INVALID_HANDLE_VALUE)
      throw std::runtime_error(shownText(utf8OfPath(folder)) +
                               ": cannot watch: " + windowsErrorWords(GetLastError()));
    overlapped_.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (overlapped_.hEvent == nullptr || !startReading()) {
      DWORD error = GetLastError();
      closeHandles();
      throw std::runtime_error(shownText(utf8OfPath(folder)) + ": cannot watch: " + windowsErrorWords(error));
    }
  }
  ~WinFolderWatch() override {
    if (reading_) {
      CancelIoEx(folderHandle_, &overlapped_);
      DWORD ignored = 0;
      GetOverlappedResult(folderHandle_, &overlapped_, &ignored, TRUE);
    }
    closeHandles();
  }
  WinFolderWatch(const WinFolderWatch&) = delete;
  WinFolderWatch& operator=(const WinFolderWatch&) = delete;

  int pending() override { return signals_.pending(); }

  FolderWake wait(std::optional<std::chrono::milliseconds> timeout) override {
    using Steady = std::chrono::steady_clock;
    const Steady::time_point start = Steady::now();
    DWORD which = WAIT_TIMEOUT;
    while (which == WAIT_TIMEOUT) {
      if (pending()) return FolderWake::of(FolderWake::Kind::endRequested);
      std::chrono::milliseconds slice = folderLookInterval;
      if (timeout) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(start + *timeout - Steady::now());
        slice = std::clamp(left, std::chrono::milliseconds(0), folderLookInterval);
      }
      HANDLE handles[2] = {overlapped_.hEvent, signals_.wakeEvent()};
      which = WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(slice.count()));
      if (which != WAIT_TIMEOUT) break;
      if (!isFolder(folder_)) return gone(deleted);
      if (!pathLeadsHere()) return gone(movedAway);
      if (timeout && Steady::now() - start >= *timeout) return FolderWake::of(FolderWake::Kind::quiet);
    }
    if (which == WAIT_OBJECT_0 + 1 || pending()) {
      if (pending()) return FolderWake::of(FolderWake::Kind::endRequested);
      return FolderWake::of(FolderWake::Kind::quiet);  // an event that ends nothing
    }
    if (which != WAIT_OBJECT_0)
      throw std::runtime_error("cannot wait for changes: " + windowsErrorWords(GetLastError()));
    return takeChanges();
  }

 private:
  bool startReading() {
    ResetEvent(overlapped_.hEvent);
    reading_ = ReadDirectoryChangesW(folderHandle_, buffer_.data(),
                                     static_cast<DWORD>(buffer_.size() * sizeof(DWORD)), FALSE,
                                     watchedChanges, nullptr, &overlapped_, nullptr) != 0;
    return reading_;
  }

  FolderWake takeChanges() {
    DWORD got = 0;
    bool done = GetOverlappedResult(folderHandle_, &overlapped_, &got, FALSE) != 0;
    reading_ = false;
    FolderWake wake;
    wake.kind = FolderWake::Kind::changed;
    if (!done || got == 0) {
      wake.anyName = true;  // the buffer ran over, or the read failed: look at everything
    } else {
      for (DWORD at = 0;;) {
        const auto* entry = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(
            reinterpret_cast<const char*>(buffer_.data()) + at);
        std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
        wake.names.push_back(utf8OfWide(name.c_str()));
        if (entry->NextEntryOffset == 0) break;
        at += entry->NextEntryOffset;
      }
    }
    // A folder deleted, or on a disk taken away, can be watched no more;
    // one the path no longer names (a folder above it moved, a link on the
    // way changed) is not the folder the program reads.
    if (!isFolder(folder_)) return gone(deleted);
    if (!pathLeadsHere()) return gone(movedAway);
    if (!startReading()) return gone("it cannot be watched any more: " + windowsErrorWords(GetLastError()));
    return wake;
  }

  static constexpr const char* deleted = "it was deleted, moved or its disk taken away";
  static constexpr const char* movedAway =
      "its path no longer leads to it (a folder above it was moved, or a link on the way changed)";
  static FolderWake gone(std::string reason) {
    FolderWake wake = FolderWake::of(FolderWake::Kind::folderGone);
    wake.reason = std::move(reason);
    return wake;
  }

  // Whether the folder's path still names the folder the watch holds: the
  // same volume and file index.
  bool pathLeadsHere() const {
    Handle named(CreateFileW(apiPath(folder_).c_str(), FILE_READ_ATTRIBUTES, fullSharing, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION heldInfo{}, namedInfo{};
    return named.valid() && GetFileInformationByHandle(folderHandle_, &heldInfo) &&
           GetFileInformationByHandle(named.get(), &namedInfo) &&
           heldInfo.dwVolumeSerialNumber == namedInfo.dwVolumeSerialNumber &&
           heldInfo.nFileIndexHigh == namedInfo.nFileIndexHigh &&
           heldInfo.nFileIndexLow == namedInfo.nFileIndexLow;
  }

  void closeHandles() {
    if (overlapped_.hEvent != nullptr) CloseHandle(overlapped_.hEvent);
    if (folderHandle_ != INVALID_HANDLE_VALUE) CloseHandle(folderHandle_);
  }

  std::filesystem::path folder_;
  WinEndRequests signals_{WinEndRequests::BreakKey::endsProgram};
  HANDLE folderHandle_ = INVALID_HANDLE_VALUE;
  OVERLAPPED overlapped_{};
  std::vector<DWORD> buffer_;  // 64 KiB, DWORD-aligned as the notifications need
  bool reading_ = false;
};

}  // namespace

std::unique_ptr<FolderWatch> watchFolder(const std::filesystem::path& folder) {
  return std::make_unique<WinFolderWatch>(folder);
}

}  // namespace km
