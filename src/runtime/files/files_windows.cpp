// File services on Windows. Files are opened with full sharing, so a saved
// game the game itself holds open can still be read, and report files can
// be read while they are written.
#include "runtime/files/files_windows.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "runtime/files/handle_windows.h"
#include "runtime/files/long_path_windows.h"
#include "runtime/files/path_text.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/text/utf8_text.h"
#include "runtime/text/utf8_windows.h"

namespace km {

namespace {

constexpr DWORD errorDiskQuotaExceeded = 1295;  // not named by every SDK

bool isFolder(const std::filesystem::path& path) {
  DWORD attributes = GetFileAttributesW(apiPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isRegular(const WIN32_FIND_DATAW& entry) {
  return (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// A created file, each line handed to the system in one write call.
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

}  // namespace

[[noreturn]] void raiseWindowsError(DWORD error, int counter, const std::string& what,
                                    const std::filesystem::path& path) {
  raiseError(errorCodeFor(error), counter,
             utf8OfPath(path.filename()) + ": " + what + ": " + windowsErrorWords(error));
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

FolderIndex WinFileSystem::indexFolder(const std::filesystem::path& dir) {
  WIN32_FIND_DATAW entry;
  HANDLE listing = FindFirstFileExW(apiPath(dir / L"*").c_str(), FindExInfoBasic, &entry,
                                    FindExSearchNameMatch, nullptr, 0);
  if (listing == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return FolderIndex(std::vector<std::string>{});
    return FolderIndex::unlisted();
  }
  std::vector<std::string> names;
  do {
    if (isRegular(entry)) names.push_back(utf8OfWide(entry.cFileName));
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  return FolderIndex(names);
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
  if (!isRegular(entry)) return std::nullopt;
  return utf8OfWide(entry.cFileName);
}

FileStart WinFileSystem::readFileStart(const std::filesystem::path& path, long long count, int counter) {
  FileStart file;
  Handle handle(CreateFileW(apiPath(path).c_str(), GENERIC_READ, fullSharing, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.valid()) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return file;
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

std::unique_ptr<OutputFile> WinFileSystem::createFile(const std::filesystem::path& path) {
  HANDLE handle = CreateFileW(apiPath(path).c_str(), GENERIC_WRITE, fullSharing, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) raiseWindowsError(GetLastError(), atCreateFile, "cannot create", path);
  return std::make_unique<WinOutputFile>(handle, path);
}

std::unique_ptr<OutputFile> WinFileSystem::openForReplacing(const std::filesystem::path& path,
                                                            bool& created) {
  HANDLE handle = CreateFileW(apiPath(path).c_str(), GENERIC_WRITE, fullSharing, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) raiseWindowsError(GetLastError(), atCreateFile, "cannot create", path);
  created = GetLastError() != ERROR_ALREADY_EXISTS;
  return std::make_unique<WinOutputFile>(handle, path);
}

// A rename replaces a file only where it may be written and deleted, and
// another program holding it open lets it.
void WinFileSystem::checkReplaceable(const std::filesystem::path& path) {
  Handle handle(CreateFileW(apiPath(path).c_str(), GENERIC_WRITE | DELETE, fullSharing, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle.valid()) return;
  DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND) return;
  if (isFolder(path)) error = ERROR_ACCESS_DENIED;
  raiseWindowsError(error, atCreateFile, "cannot create", path);
}

// A device (NUL, CON, COM1, a pipe) is told by opening it: Windows gives
// device names in every folder and with any extension, so a name alone
// does not tell. Opening an existing file for writing changes nothing.
OutputPlace WinFileSystem::outputPlace(const std::filesystem::path& path) {
  if (isFolder(path)) raiseNotWritable(path, specialFileWords(SpecialFile::Kind::folder));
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

bool WinFileSystem::deleteFile(const std::filesystem::path& path) {
  return DeleteFileW(apiPath(path).c_str()) != 0;
}

std::error_code WinFileSystem::listingError(const std::filesystem::path& dir) {
  std::vector<WIN32_FIND_DATAW> entries;
  if (listFolderEntries(dir, entries)) return {};
  return listingErrorCode(GetLastError());
}

std::vector<SpecialFile> WinFileSystem::specialFiles(const std::filesystem::path& dir) {
  std::vector<WIN32_FIND_DATAW> entries;
  std::vector<SpecialFile> specials;
  if (!listFolderEntries(dir, entries)) return specials;
  for (const WIN32_FIND_DATAW& entry : entries) {
    SpecialFile::Kind kind;
    switch (entryKind(dir, entry)) {
      case EntryKind::regular:
        continue;
      case EntryKind::folder:
        kind = SpecialFile::Kind::folder;
        break;
      case EntryKind::device:
        kind = SpecialFile::Kind::device;
        break;
      case EntryKind::danglingLink:
        kind = SpecialFile::Kind::danglingLink;
        break;
    }
    specials.push_back({utf8OfWide(entry.cFileName), kind});
  }
  return specials;
}

void WinFileSystem::removeStaleTemporaryFiles(const std::filesystem::path& dir, std::chrono::seconds age) {
  std::vector<WIN32_FIND_DATAW> entries;
  listFolderEntries(dir, entries);
  for (const WIN32_FIND_DATAW& entry : entries)
    if (isTemporaryFileName(utf8OfWide(entry.cFileName)) && entryKind(dir, entry) == EntryKind::regular &&
        writtenLongerAgo(entry, age))
      deleteFile(dir / entry.cFileName);
}

std::unique_ptr<FileSystem> makeNativeFileSystem() { return std::make_unique<WinFileSystem>(); }

}  // namespace km
