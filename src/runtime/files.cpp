// File services on POSIX.
#include "runtime/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "runtime/runtime_error.h"

namespace km {

namespace {

std::string foldCase(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

bool isRegularFile(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

[[noreturn]] void raiseOsError(int osError, int counter, const std::string& what,
                               const std::filesystem::path& path) {
  raiseError(errorCodeFor(osError), counter,
             path.filename().string() + ": " + what + ": " + std::strerror(osError));
}

// Writes all of bytes to fd; the errno of a failed write, or 0.
int writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

int errorCodeFor(int osError) {
  switch (osError) {
    case ENOENT:
      return errFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return errPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBUSY:
      return errPathAccess;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return errDiskFull;
    case EROFS:
      return errPermissionDenied;
    case EIO:
      return errDeviceIo;
    case EMFILE:
    case ENFILE:
      return errTooManyFiles;
    case ENXIO:
    case ENODEV:
      return errDiskNotReady;
    default:
      return errSystem;
  }
}

FolderIndex::FolderIndex(const std::filesystem::path& dir) {
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return;
  listed_ = true;
  while (dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) regular = isRegularFile(dir / name);
    if (regular) byFoldedName_[foldCase(name)].push_back(name);
  }
  ::closedir(listing);
  for (auto& [folded, names] : byFoldedName_) std::sort(names.begin(), names.end());
}

std::optional<std::string> FolderIndex::find(const std::string& name) const {
  if (!listed_) return name;
  auto it = byFoldedName_.find(foldCase(name));
  if (it == byFoldedName_.end()) return std::nullopt;
  const std::vector<std::string>& names = it->second;
  if (std::find(names.begin(), names.end(), name) != names.end()) return name;
  return names.front();
}

std::optional<std::string> findFile(const std::filesystem::path& dir, const std::string& name) {
  if (isRegularFile(dir / name)) return name;
  return FolderIndex(dir).find(name);
}

FileStart readFileStart(const std::filesystem::path& path, long long count, int counter) {
  FileStart file;
  // Non-blocking: a named pipe put in place of a slot file must not hang the program.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return file;
    raiseOsError(errno, counter, "cannot open", path);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    raiseOsError(error, counter, "cannot read its length", path);
  }
  if (!S_ISREG(info.st_mode)) {  // a directory or device named like a slot file is no file
    ::close(fd);
    return file;
  }
  file.exists = true;
  file.length = info.st_size;
  size_t wanted = static_cast<size_t>(std::max(0LL, std::min(count, file.length)));
  file.bytes.resize(wanted);
  size_t got = 0;
  while (got < wanted) {
    ssize_t n = ::read(fd, file.bytes.data() + got, wanted - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      raiseOsError(error, counter, "cannot read", path);
    }
    if (n == 0) break;  // the file shrank meanwhile
    got += static_cast<size_t>(n);
  }
  file.bytes.resize(got);
  ::close(fd);
  return file;
}

ByteFile ByteFile::open(const std::filesystem::path& path, long long needed, int counter) {
  FileStart start = readFileStart(path, needed, counter);
  ByteFile file;
  file.exists_ = start.exists;
  file.length_ = start.length;
  file.bytes_ = std::move(start.bytes);
  return file;
}

std::string ByteFile::readBytes(long long position, int count) const {
  if (position < 0 || count <= 0 || position >= static_cast<long long>(bytes_.size())) return {};
  return bytes_.substr(static_cast<size_t>(position), static_cast<size_t>(count));
}

std::string firstRecord(const FileStart& file, int recordLength) {
  std::string record = file.bytes.substr(0, static_cast<size_t>(recordLength));
  record.resize(static_cast<size_t>(recordLength), '\0');
  return record;
}

TextOutput TextOutput::create(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) raiseOsError(errno, atCreateReport, "cannot create", path);
  return TextOutput(fd, path);
}

TextOutput::TextOutput(TextOutput&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

TextOutput& TextOutput::operator=(TextOutput&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

TextOutput::~TextOutput() { close(); }

void TextOutput::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TextOutput::writeLine(const std::string& text) {
  if (fd_ < 0) raiseError(errBadFileMode, atWriteReport, path_.filename().string() + ": not open");
  if (int error = writeAll(fd_, text + "\r\n")) raiseOsError(error, atWriteReport, "cannot write", path_);
}

namespace {

// A new file beside path, named after it and this process, opened for writing.
int createTemporaryBeside(const std::filesystem::path& path, std::filesystem::path& temporary) {
  std::string stem = "." + path.filename().string() + "." + std::to_string(::getpid());
  for (int attempt = 0;; ++attempt) {
    temporary = path.parent_path() / (stem + (attempt ? "-" + std::to_string(attempt) : "") + ".tmp");
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 99) return fd;
  }
}

}  // namespace

void writeFilesWhole(const std::vector<std::pair<std::filesystem::path, std::string>>& files) {
  std::vector<std::filesystem::path> temporaries;
  auto removeTemporaries = [&](size_t from) {
    for (size_t i = from; i < temporaries.size(); ++i) ::unlink(temporaries[i].c_str());
  };
  for (const auto& [path, bytes] : files) {
    std::filesystem::path temporary;
    int fd = createTemporaryBeside(path, temporary);
    if (fd < 0) {
      int error = errno;
      removeTemporaries(0);
      raiseOsError(error, atCreateReport, "cannot create", path);
    }
    temporaries.push_back(temporary);
    int error = writeAll(fd, bytes);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
      removeTemporaries(0);
      raiseOsError(error, atWriteReport, "cannot write", path);
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (::rename(temporaries[i].c_str(), files[i].first.c_str()) != 0) {
      int error = errno;
      removeTemporaries(i);
      raiseOsError(error, atWriteReport, "cannot put in place", files[i].first);
    }
  }
}

bool deleteFile(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace km
