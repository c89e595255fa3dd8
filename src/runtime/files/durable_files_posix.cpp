// The durable file services on POSIX systems: stat for the stamps, fsync
// for files and folders, renameat2 without replacing, flock for the lock.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/files/durable_files.h"
#include "runtime/files/files_posix.h"
#include "runtime/errors/runtime_error.h"

namespace km {

namespace {

[[noreturn]] void raiseOsError(int osError, int counter, const std::string& what,
                               const std::filesystem::path& path) {
  raiseError(errorCodeFor(osError), counter,
             path.filename().string() + ": " + what + ": " + std::strerror(osError));
}

FileStamp stampOf(const struct stat& info) {
  return {static_cast<long long>(info.st_size),
          static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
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

// A lock taken with flock, let go when its descriptor is closed.
class PosixFileLock : public FileLock {
 public:
  explicit PosixFileLock(int fd) : fd_(fd) {}

 private:
  Descriptor fd_;
};

class PosixDurableFiles : public DurableFiles {
 public:
  WholeFile readWhole(const std::filesystem::path& path) override {
    WholeFile file = readUpTo(path, maxWholeFileBytes);
    if (file.tooLarge) raiseOsError(EFBIG, atOpenSavedGame, "too large to read whole", path);
    return file;
  }

  WholeFile readUpTo(const std::filesystem::path& path, long long maxBytes) override {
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

  // readdir's own entry types, without a path object or a look-up for
  // each entry: a journal holds thousands of folders.
  std::vector<std::string> subfolders(const std::filesystem::path& dir) override {
    std::vector<std::string> names;
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) {
      if (errno == ENOENT) return names;
      raiseError(errorCodeFor(errno), atOpenSavedGame,
                 dir.string() + ": cannot list: " + std::strerror(errno));
    }
    while (const dirent* entry = ::readdir(listing)) {
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      bool folder = entry->d_type == DT_DIR;
      if (entry->d_type == DT_UNKNOWN) {  // a file system that does not tell: asked, a link not followed
        struct stat info {};
        folder = ::fstatat(::dirfd(listing), name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
      }
      if (folder) names.emplace_back(name);
    }
    ::closedir(listing);
    return names;
  }

  void writeFlushed(const std::filesystem::path& path, const std::string& bytes) override {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) raiseOsError(errno, atCreateFile, "cannot create", path);
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) raiseOsError(errno, atWriteFile, "cannot write", path);
      if (n == 0) raiseOsError(ENOSPC, atWriteFile, "cannot write", path);
      done += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0) raiseOsError(errno, atWriteFile, "cannot flush to the disk", path);
    if (fd.close() != 0) raiseOsError(errno, atWriteFile, "cannot close", path);
  }

  void flushFolder(const std::filesystem::path& dir) override {
    Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) raiseOsError(errno, atWriteFile, "cannot open the folder", dir);
    // Some file systems cannot flush a folder (EINVAL): their entries are
    // as safe as they make them.
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
      raiseOsError(errno, atWriteFile, "cannot flush the folder to the disk", dir);
  }

  std::unique_ptr<FileLock> lockFile(const std::filesystem::path& path) override {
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

  bool renameFolderNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override {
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
};

}  // namespace

std::unique_ptr<DurableFiles> makeNativeDurableFiles() { return std::make_unique<PosixDurableFiles>(); }

}  // namespace km
