// The file system's calls on POSIX: open, read and write with their errors,
// readdir for the listings, stat for the stamps, fsync for files and
// folders, renameat2 without replacing, flock for the lock.
#include "runtime/files/files_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

#include "runtime/errors/runtime_error.h"
#include "runtime/files/files.h"
#include "runtime/files/path_text.h"

namespace km {

namespace {

[[noreturn]] void raiseOsError(int osError, int counter, const std::string& what,
                               const std::filesystem::path& path) {
  raiseError(
      errorCodeFor(osError), counter,
      FileFailure{path, what, std::strerror(osError), std::error_code(osError, std::generic_category())});
}

// What a listing of dir that failed with error says.
FileFailure listingFailureOf(int error, const std::filesystem::path& dir) {
  return FileFailure{dir, "cannot list", std::strerror(error),
                     std::error_code(error, std::generic_category()), true};
}

FileStamp stampOf(const struct stat& info) {
  return {static_cast<long long>(info.st_size),
          static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

FileAccess accessOf(const struct stat& info) {
  return {static_cast<std::uint32_t>(info.st_mode & 07777), static_cast<std::int64_t>(info.st_uid),
          static_cast<std::int64_t>(info.st_gid), 0};
}

FileKind kindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::regular;
  if (S_ISDIR(mode)) return FileKind::folder;
  if (S_ISFIFO(mode)) return FileKind::namedPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::device;
  if (S_ISSOCK(mode)) return FileKind::socket;
  return FileKind::other;
}

// Closes a descriptor at the end of its scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes it now, for the error a close may report (a delayed write).
  int close() {
    int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// A file open for writing, every write handed to the system before it
// returns (one write call where the system takes it all). An emptied file
// is written over from its start and cut after what the first write put
// there, not cut to nothing before it: ext4 forces a file cut to nothing
// and written anew to the disk as it is closed (its guard for programs that
// rewrite a file in place), which made writing 400 report files over their
// old ones ten times slower. Until that write the old bytes stay whole; a
// file emptied and never written is cut to nothing as it closes.
class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  ~PosixOutputFile() override {
    if (cutPending_) cutOldBytes();
  }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  void write(const std::string& bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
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
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) raiseOsError(errno, atCreateFile, "cannot create", path_);
    written_ = 0;
    cutPending_ = true;
  }

  void flush() override {
    if (cutPending_ && !cutOldBytes()) raiseOsError(errno, atWriteFile, "cannot write", path_);
    if (::fsync(fd_.get()) != 0) raiseOsError(errno, atWriteFile, "cannot flush to the disk", path_);
  }

  void close() override {
    if (fd_.get() < 0) return;
    if (cutPending_ && !cutOldBytes()) raiseOsError(errno, atWriteFile, "cannot write", path_);
    if (fd_.close() != 0) raiseOsError(errno, atWriteFile, "cannot close", path_);
  }

  // The owner first: a change of owner clears the set-user-id bits, which
  // the mode then gives back.
  void setAccess(const FileAccess& access) override {
    struct stat now {};
    if (::fstat(fd_.get(), &now) != 0) raiseOsError(errno, atCreateFile, "cannot look it up", path_);
    const uid_t owner = access.owner < 0 ? now.st_uid : static_cast<uid_t>(access.owner);
    const gid_t group = access.group < 0 ? now.st_gid : static_cast<gid_t>(access.group);
    if ((owner != now.st_uid || group != now.st_gid) && ::fchown(fd_.get(), owner, group) != 0) {
      if (errno != EPERM) raiseOsError(errno, atCreateFile, "cannot set its owner", path_);
      // Not this user's to give away; the group alone may be (one the user is in).
      if (group != now.st_gid && ::fchown(fd_.get(), static_cast<uid_t>(-1), group) != 0 && errno != EPERM)
        raiseOsError(errno, atCreateFile, "cannot set its group", path_);
    }
    if (::fchmod(fd_.get(), static_cast<mode_t>(access.mode & 07777)) != 0)
      raiseOsError(errno, atCreateFile, "cannot set its permissions", path_);
  }

 private:
  // Cuts the old bytes after those written since the file was emptied.
  bool cutOldBytes() {
    cutPending_ = false;
    return ::ftruncate(fd_.get(), written_) == 0;
  }

  Descriptor fd_;
  std::filesystem::path path_;
  bool cutPending_ = false;  // emptied: the old bytes after those written go at the first write
  off_t written_ = 0;        // since emptied
};

// A lock taken with flock, let go when its descriptor is closed.
class PosixFileLock : public FileLock {
 public:
  explicit PosixFileLock(int fd) : fd_(fd) {}

 private:
  Descriptor fd_;
};

// One entry of a listing as readdir gave it: its own type where the file
// system tells it, looked up where not, and a link followed. Nothing for an
// entry gone meanwhile.
std::optional<FolderEntry> entryOf(int folder, const dirent& found) {
  FolderEntry entry{found.d_name, FileKind::other, false};
  unsigned char type = found.d_type;
  struct stat info {};
  if (type == DT_UNKNOWN) {
    if (::fstatat(folder, found.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT ? std::nullopt : std::optional(entry);
    type = IFTODT(info.st_mode);
  }
  switch (type) {
    case DT_REG:
      entry.kind = FileKind::regular;
      break;
    case DT_DIR:
      entry.kind = FileKind::folder;
      break;
    case DT_FIFO:
      entry.kind = FileKind::namedPipe;
      break;
    case DT_CHR:
    case DT_BLK:
      entry.kind = FileKind::device;
      break;
    case DT_SOCK:
      entry.kind = FileKind::socket;
      break;
    case DT_LNK:
      entry.link = true;
      if (::fstatat(folder, found.d_name, &info, 0) != 0)
        entry.kind = errno == ELOOP ? FileKind::linkLoop : FileKind::danglingLink;
      else
        entry.kind = kindOf(info.st_mode);
      break;
    default:
      break;
  }
  return entry;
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

// One read of a byte more than asked tells most files' length without
// asking for it: a regular file gives fewer bytes only at its end. Only an
// empty read (an empty file, or a pipe or device with nothing to give) and a
// file longer than asked need fstat. That saves a system call a slot at
// start-up, where the catalogue reads 200 comment files.
FileStart PosixFileSystem::readFileStart(const std::filesystem::path& path, long long count, int counter) {
  FileStart file;
  // Non-blocking: a named pipe put in place of a slot file must not hang the program.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return file;
    raiseOsError(errno, counter, "cannot open", path);
  }
  size_t wanted = static_cast<size_t>(std::max(0LL, count));
  file.bytes.resize(wanted + 1);
  ssize_t got;
  do got = ::read(fd.get(), file.bytes.data(), wanted + 1);
  while (got < 0 && errno == EINTR);
  if (got < 0) {
    // A folder, or a pipe or device with nothing to read, named like a slot file is no file.
    if (errno == EISDIR || errno == EAGAIN || errno == EWOULDBLOCK) return FileStart{};
    raiseOsError(errno, counter, "cannot read", path);
  }
  file.length = got;
  if (got == 0 || static_cast<size_t>(got) > wanted) {
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) raiseOsError(errno, counter, "cannot read its length", path);
    if (!S_ISREG(info.st_mode)) return FileStart{};  // /dev/null, or a device that never ends
    file.length = std::max<long long>(got, info.st_size);
  }
  file.exists = true;
  file.bytes.resize(std::min(static_cast<size_t>(got), wanted));
  return file;
}

// Writers are not told apart: no open of a file tells whether another
// process has it open for writing.
WholeFile PosixFileSystem::readUpTo(const std::filesystem::path& path, long long maxBytes, Writers) {
  WholeFile file;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return file;
    raiseOsError(errno, atOpenSavedGame, "cannot look it up", path);
  }
  if (!S_ISREG(info.st_mode)) return file;
  file.before = stampOf(info);
  if (file.before.size > maxBytes) return tooLargeToRead(std::move(file));
  // Non-blocking: a named pipe put in the file's place since must not hang us.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return file;
    raiseOsError(errno, atOpenSavedGame, "cannot open", path);
  }
  file.bytes.resize(static_cast<size_t>(info.st_size) + 1);
  size_t done = 0;
  for (;;) {
    if (done == file.bytes.size()) file.bytes.resize(done * 2);
    ssize_t got = ::read(fd.get(), file.bytes.data() + done, file.bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) raiseOsError(errno, atOpenSavedGame, "cannot read", path);
    if (got == 0) break;
    done += static_cast<size_t>(got);
    if (done > static_cast<size_t>(maxBytes)) return tooLargeToRead(std::move(file));
  }
  file.bytes.resize(done);
  file.exists = true;
  if (::stat(path.c_str(), &info) == 0)
    file.after = stampOf(info);
  else
    file.after = FileStamp{-1, -1};  // gone meanwhile
  return file;
}

// readdir's own entry types, without a path object or a look-up for each
// entry: a journal holds thousands of folders. errno tells the end of the
// listing from a failure part way.
std::optional<std::vector<FolderEntry>> PosixFileSystem::list(const std::filesystem::path& dir) {
  DIR* listing = ::opendir(dir.c_str());
  auto failed = [&](int error) {
    raiseError(errorCodeFor(error), atOpenSavedGame, listingFailureOf(error, dir));
  };
  if (!listing) {
    if (errno == ENOENT) return std::nullopt;
    failed(errno);
  }
  std::vector<FolderEntry> entries;
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* found = ::readdir(listing);
    if (!found) {
      error = errno;
      break;
    }
    const char* name = found->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    if (std::optional<FolderEntry> entry = entryOf(::dirfd(listing), *found))
      entries.push_back(std::move(*entry));
  }
  ::closedir(listing);
  if (error != 0) failed(error);
  return entries;
}

// Opening a folder for reading needs the permission to list it, and reads
// no entry: a folder of hundreds of files costs no more than an empty one.
std::optional<FileFailure> PosixFileSystem::listingFailure(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return listingFailureOf(errno, dir);
  ::close(fd);
  return std::nullopt;
}

FileInfo PosixFileSystem::stat(const std::filesystem::path& path) {
  FileInfo info;
  struct stat found {};
  if (::lstat(path.c_str(), &found) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return info;
    raiseOsError(errno, atOpenSavedGame, "cannot look it up", path);
  }
  if (S_ISLNK(found.st_mode)) {
    info.link = true;
    if (::stat(path.c_str(), &found) != 0) {
      info.kind = errno == ELOOP ? FileKind::linkLoop : FileKind::danglingLink;
      return info;
    }
  }
  info.kind = kindOf(found.st_mode);
  info.stamp = stampOf(found);
  info.access = accessOf(found);
  return info;
}

std::unique_ptr<OutputFile> PosixFileSystem::openFile(const std::filesystem::path& path, OutputMode mode,
                                                      bool* created) {
  auto opened = [&](int fd, bool made) {
    if (created) *created = made;
    return std::make_unique<PosixOutputFile>(fd, path);
  };
  switch (mode) {
    case OutputMode::replace:
      if (int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); fd >= 0)
        return opened(fd, false);
      break;
    case OutputMode::createNew:
      if (int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); fd >= 0)
        return opened(fd, true);
      break;
    case OutputMode::keep:
      // Made new, or else opened as it is; the second try covers a file that
      // came or went in between.
      for (int attempt = 0; attempt < 2; ++attempt) {
        if (int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); fd >= 0)
          return opened(fd, true);
        if (errno != EEXIST) break;
        if (int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC); fd >= 0) return opened(fd, false);
        if (errno != ENOENT) break;
      }
      break;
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
    if (errno == ELOOP) raiseNotWritable(path, fileKindWords(FileKind::linkLoop));
    // Nothing there yet (perhaps a dangling link's target), or what the create will report.
    return {OutputPlace::Kind::file, finalLinkTarget(path)};
  }
  if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return {OutputPlace::Kind::stream, path};
  if (S_ISDIR(info.st_mode)) raiseNotWritable(path, fileKindWords(FileKind::folder));
  if (S_ISBLK(info.st_mode)) raiseNotWritable(path, "a block device");
  if (!S_ISREG(info.st_mode)) raiseNotWritable(path, fileKindWords(FileKind::socket));
  return {OutputPlace::Kind::file, finalLinkTarget(path)};
}

std::unique_ptr<OutputFile> PosixFileSystem::openStream(const std::filesystem::path& path) {
  int fd;
  do fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) raiseOsError(errno, atCreateFile, "cannot open", path);
  return std::make_unique<PosixOutputFile>(fd, path);
}

bool PosixFileSystem::createFolder(const std::filesystem::path& dir) {
  if (::mkdir(dir.c_str(), 0777) == 0) return true;
  if (errno == EEXIST) return false;
  raiseOsError(errno, atCreateFile, "cannot create the folder", dir);
}

bool PosixFileSystem::renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) raiseOsError(errno, atWriteFile, "cannot put in place", to);
  // A file system without RENAME_NOREPLACE: rename() never replaces a
  // folder that has entries, and a snapshot's folder always has some.
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) return false;
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno == EEXIST || errno == ENOTEMPTY) return false;
  raiseOsError(errno, atWriteFile, "cannot put in place", to);
}

void PosixFileSystem::renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) raiseOsError(errno, atWriteFile, "cannot put in place", to);
}

void PosixFileSystem::flushFolder(const std::filesystem::path& dir) {
  Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) raiseOsError(errno, atWriteFile, "cannot open the folder", dir);
  // Some file systems cannot flush a folder (EINVAL): their entries are
  // as safe as they make them.
  if (::fsync(fd.get()) != 0 && errno != EINVAL)
    raiseOsError(errno, atWriteFile, "cannot flush the folder to the disk", dir);
}

bool PosixFileSystem::deleteFile(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0; }

bool PosixFileSystem::deleteFolder(const std::filesystem::path& dir) { return ::rmdir(dir.c_str()) == 0; }

std::unique_ptr<FileLock> PosixFileSystem::lockFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    int error = errno;
    if (error != EACCES && error != EROFS && error != EPERM)
      raiseOsError(error, atCreateFile, "cannot open the lock", path);
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // a lock needs no write right
    if (fd < 0) return nullptr;
  }
  auto lock = std::make_unique<PosixFileLock>(fd);
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) raiseOsError(errno, atCreateFile, "cannot lock", path);
  return lock;
}

long long PosixFileSystem::nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::uint64_t PosixFileSystem::randomNumber() {
  std::random_device random;
  return (static_cast<std::uint64_t>(random()) << 32) ^ random();
}

std::unique_ptr<FileSystem> makeNativeFileSystem() {
  // A write past the file-size limit (ulimit -f) would end the process by
  // SIGXFSZ, in the middle of a report and with the terminal left raw.
  // Ignored, the write fails with EFBIG and stops the program as a full disk
  // does.
  std::signal(SIGXFSZ, SIG_IGN);
  return std::make_unique<PosixFileSystem>();
}

}  // namespace km
