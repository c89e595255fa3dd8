// The file system's calls on Windows. Files are opened with full sharing,
// so a saved game the game itself holds open can still be read, and report
// files can be read while they are written. The stamps come from the
// file's attributes, FlushFileBuffers flushes a file, a rename is written
// through (MOVEFILE_WRITE_THROUGH), and LockFileEx takes the lock. A
// folder's own entries cannot be flushed on Windows; NTFS keeps its folders
// in its journal, and the rename is written through.
//
// A failure says what the system says of it (FormatMessageW), but for two
// causes the system names wrongly: a drive that is not there, which it
// reports as a file or path not found (or worse), and a device's name,
// which it takes for a file in every folder.
#include "runtime/files/files_windows.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

#include "runtime/errors/runtime_error.h"
#include "runtime/files/files.h"
#include "runtime/files/handle_windows.h"
#include "runtime/files/long_path_windows.h"
#include "runtime/files/path_text.h"
#include "runtime/text/utf8_text.h"
#include "runtime/text/utf8_windows.h"

namespace km {

namespace {

constexpr DWORD errorDiskQuotaExceeded = 1295;  // not named by every SDK

// 100-nanosecond ticks from 1601-01-01, where FILETIME counts from, to 1970-01-01.
constexpr long long ticksTo1970 = 116444736000000000LL;

long long nanosecondsOf(const FILETIME& time) {
  long long ticks = (static_cast<long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return (ticks - ticksTo1970) * 100;
}

bool isFolder(const std::filesystem::path& path) {
  DWORD attributes = GetFileAttributesW(apiPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether path names a device (NUL, CON, COM1, LPT1, ...): the system's
// own full form of such a path is the device's (\\.\NUL), in any folder
// and with any extension. A path in the literal form (\\?\...) names none.
bool namesDevice(const std::filesystem::path& path) {
  std::optional<std::wstring> full = fullPath(path.native());
  return full && full->starts_with(L"\\\\.\\");
}

// Whether path is on a drive letter that no disk answers to.
bool onMissingDrive(const std::filesystem::path& path) {
  std::optional<std::wstring> full = fullPath(path.native());
  if (!full) return false;
  std::wstring_view text = *full;
  if (text.starts_with(L"\\\\?\\")) text.remove_prefix(4);
  if (text.size() < 2 || text[1] != L':') return false;
  const wchar_t root[] = {text[0], L':', L'\\', L'\0'};
  return GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR;
}

// Nothing at path, as the error says, on a drive that is there.
bool isNothingThere(DWORD error, const std::filesystem::path& path) {
  return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) && !onMissingDrive(path);
}

// The failure error stands for: the system's words, or the missing drive's.
FileFailure windowsFailure(DWORD error, const std::string& what, const std::filesystem::path& path,
                           bool wholePath) {
  const std::error_code system(static_cast<int>(error), std::system_category());
  if (onMissingDrive(path)) return FileFailure{path, what, noSuchDriveWords, system, wholePath};
  return FileFailure{path, what, windowsErrorWords(error), system, wholePath};
}

FileKind kindOf(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return FileKind::device;
  return FileKind::regular;
}

enum class Found { file, none, other };

// The stamp of the file at path; none when there is nothing there, other
// when it is a folder or a device.
Found stampOf(const std::filesystem::path& path, FileStamp& stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(apiPath(path).c_str(), GetFileExInfoStandard, &data)) {
    DWORD error = GetLastError();
    if (isNothingThere(error, path)) return Found::none;
    raiseWindowsError(error, atOpenSavedGame, "cannot look it up", path);
  }
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return Found::other;
  stamp.size = (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp.modifiedNs = nanosecondsOf(data.ftLastWriteTime);
  return Found::file;
}

// A file open for writing, each write handed to the system in one call
// where it takes it all.
class WinOutputFile : public OutputFile {
 public:
  WinOutputFile(HANDLE handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}

  void write(const std::string& bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD written = 0;
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
      if (!WriteFile(handle_.get(), bytes.data() + done, chunk, &written, nullptr))
        raiseWindowsError(GetLastError(), atWriteFile, "cannot write", path_);
      if (written == 0) raiseWindowsError(ERROR_DISK_FULL, atWriteFile, "cannot write", path_);
      done += written;
    }
  }

  void empty() override {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(handle_.get(), start, nullptr, FILE_BEGIN) || !SetEndOfFile(handle_.get()))
      raiseWindowsError(GetLastError(), atCreateFile, "cannot create", path_);
  }

  void flush() override {
    if (!FlushFileBuffers(handle_.get()))
      raiseWindowsError(GetLastError(), atWriteFile, "cannot flush to the disk", path_);
  }

  void close() override {
    if (handle_.valid() && !handle_.close())
      raiseWindowsError(GetLastError(), atWriteFile, "cannot close", path_);
  }

  // The attributes a user or the game gives a save; read-only is left out,
  // for it would refuse the writes to come (and a read-only file is never
  // replaced), and so are those the system keeps for itself.
  void setAccess(const FileAccess& access) override {
    constexpr DWORD given = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{};  // times of 0 stay as they are
    basic.FileAttributes = access.attributes & given;
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(handle_.get(), FileBasicInfo, &basic, sizeof basic))
      raiseWindowsError(GetLastError(), atCreateFile, "cannot set its attributes", path_);
  }

 private:
  Handle handle_;
  std::filesystem::path path_;
};

// The console (-o CON): the UTF-8 text as UTF-16 characters, as the
// standard output gives it, whatever the console's code page. A character
// cut between two writes waits for its other bytes.
class WinConsoleOutputFile : public OutputFile {
 public:
  WinConsoleOutputFile(HANDLE handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}

  void write(const std::string& bytes) override {
    pending_ += bytes;
    std::size_t whole = wholeUtf8Length(pending_);
    std::string text = pending_.substr(0, whole);
    pending_.erase(0, whole);
    if (!writeText(text)) raiseWindowsError(GetLastError(), atWriteFile, "cannot write", path_);
  }
  void empty() override {}
  void flush() override {}
  void close() override {
    if (handle_.valid()) handle_.close();
  }

 private:
  bool writeText(const std::string& text) {
    if (text.empty()) return true;
    int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
    DWORD written = 0;
    return WriteConsoleW(handle_.get(), wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
  }

  Handle handle_;
  std::filesystem::path path_;
  std::string pending_;
};

// A lock taken with LockFileEx, let go when its handle is closed.
class WinFileLock : public FileLock {
 public:
  explicit WinFileLock(HANDLE handle) : handle_(handle) {}

 private:
  Handle handle_;
};

}  // namespace

[[noreturn]] void raiseWindowsError(DWORD error, int counter, const std::string& what,
                                    const std::filesystem::path& path, bool wholePath) {
  // A missing drive is a path not found, whatever the system answered.
  const int code = onMissingDrive(path) ? errPathNotFound : errorCodeFor(error);
  raiseError(code, counter, windowsFailure(error, what, path, wholePath));
}

int errorCodeFor(std::uint32_t windowsError) {
  switch (windowsError) {
    case ERROR_FILE_NOT_FOUND:
      return errFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return errPathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_CANNOT_MAKE:
      return errPathAccess;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return errPermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case errorDiskQuotaExceeded:
    case ERROR_FILE_TOO_LARGE:
      return errDiskFull;
    case ERROR_TOO_MANY_OPEN_FILES:
      return errTooManyFiles;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
      return errDiskNotReady;
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_NOT_DOS_DISK:
    case ERROR_WRONG_DISK:
      return errDiskMedia;
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_SEEK:
    case ERROR_IO_DEVICE:
      return errDeviceIo;
    default:
      return errSystem;
  }
}

FileStart WinFileSystem::readFileStart(const std::filesystem::path& path, long long count, int counter) {
  FileStart file;
  Handle handle(CreateFileW(apiPath(path).c_str(), GENERIC_READ, fullSharing, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.valid()) {
    DWORD error = GetLastError();
    // A device that cannot be opened (LPT1 with no port) is there all the same.
    if (isNothingThere(error, path) && !namesDevice(path)) return file;
    // A folder named like a slot file cannot be opened as a file: it is none.
    if (error == ERROR_ACCESS_DENIED && isFolder(path)) return file;
    raiseWindowsError(error, counter, "cannot open", path);
  }
  // A device named like a slot file (CON, NUL, a pipe) is no file.
  if (GetFileType(handle.get()) != FILE_TYPE_DISK) return file;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle.get(), &size))
    raiseWindowsError(GetLastError(), counter, "cannot read its length", path);
  file.exists = true;
  file.length = size.QuadPart;
  std::size_t wanted = static_cast<std::size_t>(std::max(0LL, std::min(count, file.length)));
  file.bytes.resize(wanted);
  std::size_t got = 0;
  while (got < wanted) {
    DWORD n = 0;
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wanted - got, 1 << 30));
    if (!ReadFile(handle.get(), file.bytes.data() + got, chunk, &n, nullptr))
      raiseWindowsError(GetLastError(), counter, "cannot read", path);
    if (n == 0) break;  // the file shrank meanwhile
    got += n;
  }
  file.bytes.resize(got);
  return file;
}

// Writers refused: opened without sharing writes, which the system refuses
// (a sharing violation) while another program has the file open for writing.
WholeFile WinFileSystem::readUpTo(const std::filesystem::path& path, long long maxBytes, Writers writers) {
  WholeFile file;
  if (stampOf(path, file.before) != Found::file) return file;
  if (file.before.size > maxBytes) return tooLargeToRead(std::move(file));
  const DWORD sharing = writers == Writers::refused ? FILE_SHARE_READ | FILE_SHARE_DELETE : fullSharing;
  Handle handle(CreateFileW(apiPath(path).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.valid()) {
    DWORD error = GetLastError();
    if (isNothingThere(error, path)) return file;
    if (error == ERROR_SHARING_VIOLATION && writers == Writers::refused) {
      file.exists = file.inUse = true;
      return file;
    }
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

// Listed with FindFirstFileExW, which takes long paths (the C runtime's
// listing under std::filesystem does not).
std::optional<std::vector<FolderEntry>> WinFileSystem::list(const std::filesystem::path& dir) {
  if (namesDevice(dir)) raiseWindowsError(ERROR_DIRECTORY, atOpenSavedGame, "cannot list", dir, true);
  std::vector<WIN32_FIND_DATAW> found;
  if (!listFolderEntries(dir, found)) {
    DWORD error = GetLastError();
    if (error == ERROR_PATH_NOT_FOUND && !onMissingDrive(dir)) return std::nullopt;
    raiseWindowsError(error, atOpenSavedGame, "cannot list", dir, true);
  }
  std::vector<FolderEntry> entries;
  entries.reserve(found.size());
  for (const WIN32_FIND_DATAW& entry : found) {
    FileKind kind = FileKind::regular;
    switch (entryKind(dir, entry)) {
      case EntryKind::regular:
        break;
      case EntryKind::folder:
        kind = FileKind::folder;
        break;
      case EntryKind::device:
        kind = FileKind::device;
        break;
      case EntryKind::danglingLink:
        kind = FileKind::danglingLink;
        break;
    }
    entries.push_back(
        {utf8OfWide(entry.cFileName), kind, (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
  }
  return entries;
}

// A device is no folder (Windows lists one as a missing folder): the
// system's error for a folder's name that is none, as list raises it.
std::optional<FileFailure> WinFileSystem::listingFailure(const std::filesystem::path& dir) {
  if (namesDevice(dir)) return windowsFailure(ERROR_DIRECTORY, "cannot list", dir, true);
  std::vector<WIN32_FIND_DATAW> entries;
  if (listFolderEntries(dir, entries)) return std::nullopt;
  return windowsFailure(GetLastError(), "cannot list", dir, true);
}

// A link (reparse point) is opened to tell what it leads to.
FileInfo WinFileSystem::stat(const std::filesystem::path& path) {
  FileInfo info;
  if (namesDevice(path)) {  // the system gives a device the attributes of a file
    info.kind = FileKind::device;
    return info;
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(apiPath(path).c_str(), GetFileExInfoStandard, &data)) {
    DWORD error = GetLastError();
    if (isNothingThere(error, path) || error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY) return info;
    raiseWindowsError(error, atOpenSavedGame, "cannot look it up", path);
  }
  DWORD attributes = data.dwFileAttributes;
  FILETIME written = data.ftLastWriteTime;
  long long size = (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    info.link = true;
    Handle target(CreateFileW(apiPath(path).c_str(), 0, fullSharing, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION led{};
    if (!target.valid() || !GetFileInformationByHandle(target.get(), &led)) {
      info.kind = FileKind::danglingLink;
      return info;
    }
    attributes = led.dwFileAttributes;
    written = led.ftLastWriteTime;
    size = (static_cast<long long>(led.nFileSizeHigh) << 32) | led.nFileSizeLow;
  }
  info.kind = kindOf(attributes);
  info.stamp = {size, nanosecondsOf(written)};
  info.access.attributes = attributes;
  return info;
}

std::optional<std::string> WinFileSystem::findFile(const std::filesystem::path& dir,
                                                   const std::string& name) {
  // Names on Windows are matched without regard to case already; the lookup
  // gives the name as stored. Wildcards would match other names.
  if (name.find_first_of("*?") != std::string::npos) return std::nullopt;
  WIN32_FIND_DATAW entry;
  HANDLE found = FindFirstFileExW(apiPath(dir / pathFromUtf8(name)).c_str(), FindExInfoBasic, &entry,
                                  FindExSearchNameMatch, nullptr, 0);
  if (found == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    return name;  // the folder cannot be searched: the caller's open tells
  }
  FindClose(found);
  if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return std::nullopt;
  return utf8OfWide(entry.cFileName);
}

std::unique_ptr<OutputFile> WinFileSystem::openFile(const std::filesystem::path& path, OutputMode mode,
                                                    bool* created) {
  // A file written for the journal is shared for reading only while it is written.
  const DWORD sharing = mode == OutputMode::createNew ? FILE_SHARE_READ : fullSharing;
  const DWORD disposition = mode == OutputMode::replace ? CREATE_ALWAYS
                            : mode == OutputMode::keep  ? OPEN_ALWAYS
                                                        : CREATE_NEW;
  HANDLE handle = CreateFileW(apiPath(path).c_str(), GENERIC_WRITE, sharing, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) raiseWindowsError(GetLastError(), atCreateFile, "cannot create", path);
  if (created) *created = mode == OutputMode::createNew || GetLastError() != ERROR_ALREADY_EXISTS;
  return std::make_unique<WinOutputFile>(handle, path);
}

// A rename replaces a file only where it may be written and deleted, and
// another program holding it open lets it.
void WinFileSystem::checkReplaceable(const std::filesystem::path& path) {
  Handle handle(CreateFileW(apiPath(path).c_str(), GENERIC_WRITE | DELETE, fullSharing, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle.valid()) return;
  DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND && !onMissingDrive(path)) return;
  if (isFolder(path)) error = ERROR_ACCESS_DENIED;
  raiseWindowsError(error, atCreateFile, "cannot create", path);
}

// A device is told by its name (NUL, CON, LPT1, whether or not it can be
// opened) or by opening it (a pipe). Opening an existing file for writing
// changes nothing.
OutputPlace WinFileSystem::outputPlace(const std::filesystem::path& path) {
  if (namesDevice(path)) return {OutputPlace::Kind::stream, path};
  if (isFolder(path)) raiseNotWritable(path, fileKindWords(FileKind::folder));
  Handle handle(CreateFileW(apiPath(path).c_str(), GENERIC_WRITE, fullSharing, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle.valid() && GetFileType(handle.get()) != FILE_TYPE_DISK) return {OutputPlace::Kind::stream, path};
  return {OutputPlace::Kind::file, finalLinkTarget(path)};
}

// A console is told by a write of no characters, which only a console
// takes: GetConsoleMode needs read access, which CON opened for writing
// does not have.
std::unique_ptr<OutputFile> WinFileSystem::openStream(const std::filesystem::path& path) {
  HANDLE handle = CreateFileW(apiPath(path).c_str(), GENERIC_WRITE, fullSharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) raiseWindowsError(GetLastError(), atCreateFile, "cannot open", path);
  DWORD written = 0;
  if (WriteConsoleW(handle, L"", 0, &written, nullptr))
    return std::make_unique<WinConsoleOutputFile>(handle, path);
  return std::make_unique<WinOutputFile>(handle, path);
}

bool WinFileSystem::createFolder(const std::filesystem::path& dir) {
  if (namesDevice(dir)) return false;  // the device is there already
  if (CreateDirectoryW(apiPath(dir).c_str(), nullptr)) return true;
  DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS) return false;
  raiseWindowsError(error, atCreateFile, "cannot create the folder", dir);
}

bool WinFileSystem::renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(apiPath(from).c_str(), apiPath(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  raiseWindowsError(error, atWriteFile, "cannot put in place", to);
}

void WinFileSystem::renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(apiPath(from).c_str(), apiPath(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return;
  raiseWindowsError(GetLastError(), atWriteFile, "cannot put in place", to);
}

void WinFileSystem::flushFolder(const std::filesystem::path&) {}

bool WinFileSystem::deleteFile(const std::filesystem::path& path) {
  return DeleteFileW(apiPath(path).c_str()) != 0;
}

bool WinFileSystem::deleteFolder(const std::filesystem::path& dir) {
  return RemoveDirectoryW(apiPath(dir).c_str()) != 0;
}

std::unique_ptr<FileLock> WinFileSystem::lockFile(const std::filesystem::path& path) {
  HANDLE handle = CreateFileW(apiPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, fullSharing, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT)
      raiseWindowsError(error, atCreateFile, "cannot open the lock", path);
    // A lock needs no write right.
    handle = CreateFileW(apiPath(path).c_str(), GENERIC_READ, fullSharing, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
  }
  auto lock = std::make_unique<WinFileLock>(handle);
  OVERLAPPED whole{};
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole))
    raiseWindowsError(GetLastError(), atCreateFile, "cannot lock", path);
  return lock;
}

long long WinFileSystem::nowNs() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return nanosecondsOf(now);
}

std::uint64_t WinFileSystem::randomNumber() {
  std::random_device random;
  return (static_cast<std::uint64_t>(random()) << 32) ^ random();
}

std::unique_ptr<FileSystem> makeNativeFileSystem() { return std::make_unique<WinFileSystem>(); }

}  // namespace km
