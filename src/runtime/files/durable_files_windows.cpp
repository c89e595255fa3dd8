// The durable file services on Windows: the stamps from the file's
// attributes, FlushFileBuffers for files, a write-through rename that
// never replaces, and LockFileEx for the lock. A folder's own entries
// cannot be flushed on Windows; NTFS keeps its folders in its journal, and
// the rename is written through.
#include <windows.h>

#include <algorithm>

#include "runtime/files/durable_files.h"
#include "runtime/files/files_windows.h"
#include "runtime/files/handle_windows.h"
#include "runtime/files/long_path_windows.h"
#include "runtime/files/path_text.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/text/utf8_windows.h"

namespace km {

namespace {

// 100-nanosecond ticks from 1601-01-01, where FILETIME counts from, to 1970-01-01.
constexpr long long ticksTo1970 = 116444736000000000LL;

enum class Found { file, none, other };

// The stamp of the file at path; none when there is nothing there, other
// when it is a folder or a device.
Found stampOf(const std::filesystem::path& path, FileStamp& stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(apiPath(path).c_str(), GetFileExInfoStandard, &data)) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Found::none;
    raiseWindowsError(error, atOpenSavedGame, "cannot look it up", path);
  }
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return Found::other;
  long long ticks = (static_cast<long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                    data.ftLastWriteTime.dwLowDateTime;
  stamp.size = (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp.modifiedNs = (ticks - ticksTo1970) * 100;
  return Found::file;
}

// A lock taken with LockFileEx, let go when its handle is closed.
class WinFileLock : public FileLock {
 public:
  explicit WinFileLock(HANDLE handle) : handle_(handle) {}

 private:
  Handle handle_;
};

class WinDurableFiles : public DurableFiles {
  // The entries of dir; none when it does not exist; a dir that cannot be
  // listed is a RuntimeError, as the portable listing raises it.
  static std::vector<WIN32_FIND_DATAW> listed(const std::filesystem::path& dir) {
    std::vector<WIN32_FIND_DATAW> entries;
    if (listFolderEntries(dir, entries)) return entries;
    DWORD error = GetLastError();
    if (error == ERROR_PATH_NOT_FOUND) return {};
    raiseError(errorCodeFor(error), atOpenSavedGame,
               utf8OfPath(dir) + ": cannot list: " + windowsErrorWords(error));
  }

 public:
  WholeFile readWhole(const std::filesystem::path& path) override {
    WholeFile file = readUpTo(path, maxWholeFileBytes);
    if (file.tooLarge)
      raiseWindowsError(ERROR_FILE_TOO_LARGE, atOpenSavedGame, "too large to read whole", path);
    return file;
  }

  WholeFile readUpTo(const std::filesystem::path& path, long long maxBytes) override {
    WholeFile file;
    if (stampOf(path, file.before) != Found::file) return file;
    if (file.before.size > maxBytes) return tooLargeToRead(std::move(file));
    Handle handle(CreateFileW(apiPath(path).c_str(), GENERIC_READ, fullSharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) {
      DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return file;
      raiseWindowsError(error, atOpenSavedGame, "cannot open", path);
    }
    if (GetFileType(handle.get()) != FILE_TYPE_DISK) return file;
    std::size_t done = 0;
    file.bytes.resize(static_cast<std::size_t>(file.before.size) + 1);
    for (;;) {
      if (done == file.bytes.size()) file.bytes.resize(done * 2);
      DWORD got = 0;
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(file.bytes.size() - done, 1 << 30));
      if (!ReadFile(handle.get(), file.bytes.data() + done, chunk, &got, nullptr))
        raiseWindowsError(GetLastError(), atOpenSavedGame, "cannot read", path);
      if (got == 0) break;
      done += got;
      if (done > static_cast<std::size_t>(maxBytes)) return tooLargeToRead(std::move(file));
    }
    file.bytes.resize(done);
    file.exists = true;
    if (stampOf(path, file.after) != Found::file) file.after = FileStamp{-1, -1};
    return file;
  }

  void writeFlushed(const std::filesystem::path& path, const std::string& bytes) override {
    Handle handle(CreateFileW(apiPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) raiseWindowsError(GetLastError(), atCreateFile, "cannot create", path);
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD written = 0;
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
      if (!WriteFile(handle.get(), bytes.data() + done, chunk, &written, nullptr))
        raiseWindowsError(GetLastError(), atWriteFile, "cannot write", path);
      if (written == 0) raiseWindowsError(ERROR_DISK_FULL, atWriteFile, "cannot write", path);
      done += written;
    }
    if (!FlushFileBuffers(handle.get()))
      raiseWindowsError(GetLastError(), atWriteFile, "cannot flush to the disk", path);
    if (!handle.close()) raiseWindowsError(GetLastError(), atWriteFile, "cannot close", path);
  }

  void flushFolder(const std::filesystem::path&) override {}

  void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (MoveFileExW(apiPath(from).c_str(), apiPath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return;
    raiseWindowsError(GetLastError(), atWriteFile, "cannot put in place", to);
  }

  // Listed with FindFirstFileExW, which takes long paths (the C runtime's
  // listing under std::filesystem does not).
  std::vector<std::string> subfolders(const std::filesystem::path& dir) override {
    std::vector<std::string> names;
    for (const WIN32_FIND_DATAW& entry : listed(dir))
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
          !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        names.push_back(utf8OfWide(entry.cFileName));
    return names;
  }
  std::vector<std::string> fileNames(const std::filesystem::path& dir) override {
    std::vector<std::string> names;
    for (const WIN32_FIND_DATAW& entry : listed(dir))
      if (entryKind(dir, entry) == EntryKind::regular) names.push_back(utf8OfWide(entry.cFileName));
    return names;
  }
  std::vector<SpecialFile> specialFiles(const std::filesystem::path& dir) override {
    std::vector<SpecialFile> specials;
    std::vector<WIN32_FIND_DATAW> entries;
    if (!listFolderEntries(dir, entries)) return specials;
    for (const WIN32_FIND_DATAW& entry : entries) {
      EntryKind kind = entryKind(dir, entry);
      if (kind == EntryKind::regular) continue;
      specials.push_back({utf8OfWide(entry.cFileName), kind == EntryKind::folder ? SpecialFile::Kind::folder
                                                       : kind == EntryKind::device
                                                           ? SpecialFile::Kind::device
                                                           : SpecialFile::Kind::danglingLink});
    }
    return specials;
  }
  void removeOwnFolder(const std::filesystem::path& dir) noexcept override {
    std::vector<WIN32_FIND_DATAW> entries;
    listFolderEntries(dir, entries);
    for (const WIN32_FIND_DATAW& entry : entries)
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileW(apiPath(dir / entry.cFileName).c_str());
    RemoveDirectoryW(apiPath(dir).c_str());
  }

  std::unique_ptr<FileLock> lockFile(const std::filesystem::path& path) override {
    HANDLE handle = CreateFileW(apiPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, fullSharing, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      if (error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT)
        raiseWindowsError(error, atCreateFile, "cannot open the lock", path);
      handle = CreateFileW(apiPath(path).c_str(), GENERIC_READ, fullSharing, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL,
                           nullptr);  // a lock needs no write right
      if (handle == INVALID_HANDLE_VALUE) return nullptr;
    }
    auto lock = std::make_unique<WinFileLock>(handle);
    OVERLAPPED whole{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole))
      raiseWindowsError(GetLastError(), atCreateFile, "cannot lock", path);
    return lock;
  }

  bool renameFolderNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (MoveFileExW(apiPath(from).c_str(), apiPath(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
    raiseWindowsError(error, atWriteFile, "cannot put in place", to);
  }
};

}  // namespace

std::unique_ptr<DurableFiles> makeNativeDurableFiles() { return std::make_unique<WinDurableFiles>(); }

}  // namespace km
