// File services on POSIX.
#include "runtime/files/files_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "runtime/errors/runtime_error.h"

namespace km {

namespace {

bool isRegularFile(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

[[noreturn]] void raiseOsError(int osError, int counter, const std::string& what,
                               const std::filesystem::path& path) {
  raiseError(errorCodeFor(osError), counter,
             path.filename().string() + ": " + what + ": " + std::strerror(osError));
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

FolderIndex PosixFileSystem::indexFolder(const std::filesystem::path& dir) {
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return FolderIndex::unlisted();
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) regular = isRegularFile(dir / name);
    if (regular) names.push_back(std::move(name));
  }
  ::closedir(listing);
  return FolderIndex(std::move(names));
}

// Opening a folder for reading needs the permission to list it, and reads
// no entry: a folder of hundreds of files costs no more than an empty one.
std::error_code PosixFileSystem::listingError(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::error_code(errno, std::generic_category());
  ::close(fd);
  return {};
}

std::optional<std::string> PosixFileSystem::findFile(const std::filesystem::path& dir,
                                                     const std::string& name) {
  if (isRegularFile(dir / name)) return name;
  return indexFolder(dir).find(name);
}

// One read of a byte more than asked tells most files' length without
// asking for it: a regular file gives fewer bytes only at its end. Only an
// empty read (an empty file, or a pipe or device with nothing to give) and a
// file longer than asked need fstat. That saves a system call a slot at
// start-up, where the catalogue reads 200 comment files.
FileStart PosixFileSystem::readFileStart(const std::filesystem::path& path, long long count, int counter) {
  FileStart file;
  // Non-blocking: a named pipe put in place of a slot file must not hang the program.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return file;
    raiseOsError(errno, counter, "cannot open", path);
  }
  size_t wanted = static_cast<size_t>(std::max(0LL, count));
  file.bytes.resize(wanted + 1);
  ssize_t got;
  do got = ::read(fd, file.bytes.data(), wanted + 1);
  while (got < 0 && errno == EINTR);
  if (got < 0) {
    int error = errno;
    ::close(fd);
    // A folder, or a pipe or device with nothing to read, named like a slot file is no file.
    if (error == EISDIR || error == EAGAIN || error == EWOULDBLOCK) return FileStart{};
    raiseOsError(error, counter, "cannot read", path);
  }
  file.length = got;
  if (got == 0 || static_cast<size_t>(got) > wanted) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      int error = errno;
      ::close(fd);
      raiseOsError(error, counter, "cannot read its length", path);
    }
    if (!S_ISREG(info.st_mode)) {  // /dev/null, or a device that never ends
      ::close(fd);
      return FileStart{};
    }
    file.length = std::max<long long>(got, info.st_size);
  }
  ::close(fd);
  file.exists = true;
  file.bytes.resize(std::min(static_cast<size_t>(got), wanted));
  return file;
}

namespace {

// A created file, each write one write call where the system takes it all.
// An emptied file is written over from its start and cut after what the
// first write put there, not cut to nothing before it: ext4 forces a file
// cut to nothing and written anew to the disk as it is closed (its guard for
// programs that rewrite a file in place), which made writing 400 report
// files over their old ones ten times slower. Until that write the old bytes
// stay whole; a file emptied and never written is cut to nothing as it closes.
class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  ~PosixOutputFile() override {
    if (cutPending_) cutOldBytes();
    ::close(fd_);
  }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  void write(const std::string& bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        int error = n < 0 ? errno : ENOSPC;
        if (cutPending_) cutOldBytes();  // the write's own failure is the one told
        raiseOsError(error, atWriteFile, "cannot write", path_);
      }
      done += static_cast<size_t>(n);
      written_ += n;
    }
    if (cutPending_ && !cutOldBytes()) raiseOsError(errno, atWriteFile, "cannot write", path_);
  }

  void empty() override {
    if (::lseek(fd_, 0, SEEK_SET) != 0) raiseOsError(errno, atCreateFile, "cannot create", path_);
    written_ = 0;
    cutPending_ = true;
  }

 private:
  // Cuts the old bytes after those written since the file was emptied.
  bool cutOldBytes() {
    cutPending_ = false;
    return ::ftruncate(fd_, written_) == 0;
  }

  int fd_;
  std::filesystem::path path_;
  bool cutPending_ = false;  // emptied: the old bytes after those written go at the first write
  off_t written_ = 0;        // since emptied
};

}  // namespace

std::unique_ptr<OutputFile> PosixFileSystem::createFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) raiseOsError(errno, atCreateFile, "cannot create", path);
  return std::make_unique<PosixOutputFile>(fd, path);
}

std::unique_ptr<OutputFile> PosixFileSystem::openForReplacing(const std::filesystem::path& path,
                                                              bool& created) {
  // Made new, or else opened as it is; the second try covers a file that
  // came or went in between.
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      created = true;
      return std::make_unique<PosixOutputFile>(fd, path);
    }
    if (errno != EEXIST) break;
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
      created = false;
      return std::make_unique<PosixOutputFile>(fd, path);
    }
    if (errno != ENOENT) break;
  }
  raiseOsError(errno, atCreateFile, "cannot create", path);
}

void PosixFileSystem::checkReplaceable(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return;
    raiseOsError(errno, atCreateFile, "cannot create", path);
  }
  if (S_ISDIR(info.st_mode)) raiseOsError(EISDIR, atCreateFile, "cannot create", path);
  if (!S_ISREG(info.st_mode)) return;  // a link or a special file: the rename replaces the name
  // As the text report is opened: never waiting, never creating, never emptying.
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return;
    raiseOsError(errno, atCreateFile, "cannot create", path);
  }
  ::close(fd);
}

// Asked of what the path leads to, so /dev/stdout (a link to whatever the
// standard output is) counts as its pipe or its file.
OutputPlace PosixFileSystem::outputPlace(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ELOOP) raiseNotWritable(path, specialFileWords(SpecialFile::Kind::linkLoop));
    // Nothing there yet (perhaps a dangling link's target), or what the create will report.
    return {OutputPlace::Kind::file, finalLinkTarget(path)};
  }
  if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return {OutputPlace::Kind::stream, path};
  if (S_ISDIR(info.st_mode)) raiseNotWritable(path, specialFileWords(SpecialFile::Kind::folder));
  if (S_ISBLK(info.st_mode)) raiseNotWritable(path, "a block device");
  if (!S_ISREG(info.st_mode)) raiseNotWritable(path, specialFileWords(SpecialFile::Kind::socket));
  return {OutputPlace::Kind::file, finalLinkTarget(path)};
}

std::unique_ptr<OutputFile> PosixFileSystem::openStream(const std::filesystem::path& path) {
  int fd;
  do fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) raiseOsError(errno, atCreateFile, "cannot open", path);
  return std::make_unique<PosixOutputFile>(fd, path);
}

bool PosixFileSystem::deleteFile(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0; }

std::unique_ptr<FileSystem> makeNativeFileSystem() {
  // A write past the file-size limit (ulimit -f) would end the process by
  // SIGXFSZ, in the middle of a report and with the terminal left raw.
  // Ignored, the write fails with EFBIG and stops the program as a full disk
  // does.
  std::signal(SIGXFSZ, SIG_IGN);
  return std::make_unique<PosixFileSystem>();
}

}  // namespace km
