// The folder watch on Linux: inotify for the folder and the end signals'
// wake-up pipe, waited on together with poll.
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "runtime/signals/end_requests_posix.h"
#include "runtime/files/folder_watch.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"

namespace km {

namespace {

// Every change to an entry's bytes, name or times; the folder's own end.
constexpr std::uint32_t watchedEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                        IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// What to do when the system's limit of inotify objects for this user is
// reached: inotify gives EMFILE and ENOSPC ("No space left on device") for it.
std::string limitHint(const char* what, const char* setting) {
  return std::string(" (the system's limit of ") + what + " for this user is reached: raise fs.inotify." +
         setting + ", for example with sysctl)";
}

class PosixFolderWatch : public FolderWatch {
 public:
  explicit PosixFolderWatch(const std::filesystem::path& folder) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
      int error = errno;
      // EMFILE is also this process's own limit of open files, which a
      // watch of one folder does not reach.
      throw std::runtime_error(std::string("cannot watch folders: ") + std::strerror(error) +
                               (error == EMFILE ? limitHint("inotify instances", "max_user_instances") : ""));
    }
    struct stat info {};
    if (inotify_add_watch(fd_, folder.c_str(), watchedEvents | IN_ONLYDIR) < 0 ||
        ::stat(folder.c_str(), &info) != 0) {
      int error = errno;
      ::close(fd_);
      throw std::runtime_error(shownText(utf8OfPath(folder)) + ": cannot watch: " + std::strerror(error) +
                               (error == ENOSPC ? limitHint("inotify watches", "max_user_watches") : ""));
    }
    folder_ = folder;
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }
  ~PosixFolderWatch() override { ::close(fd_); }
  PosixFolderWatch(const PosixFolderWatch&) = delete;
  PosixFolderWatch& operator=(const PosixFolderWatch&) = delete;

  int pending() override { return signals_.pending(); }

  FolderWake wait(std::optional<std::chrono::milliseconds> timeout) override {
    for (;;) {
      if (signals_.pending()) return FolderWake::of(FolderWake::Kind::endRequested);
      FolderWake wake = readEvents();
      if (wake.kind == FolderWake::Kind::changed && !pathLeadsHere()) return gone(movedAway);
      if (wake.kind != FolderWake::Kind::quiet) return wake;
      std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}}};
      int ms = timeout ? static_cast<int>(std::max<long long>(0, timeout->count())) : -1;
      int ready = ::poll(fds.data(), fds.size(), ms);
      if (ready < 0 && errno != EINTR)
        throw std::runtime_error(std::string("cannot wait for changes: ") + std::strerror(errno));
      if (ready == 0) return pathLeadsHere() ? FolderWake::of(FolderWake::Kind::quiet) : gone(movedAway);
      // A signal, or events: the loop's head tells which. A wait cut by a
      // signal that is no end request goes on with the whole timeout, which
      // only delays a quiet time a little.
    }
  }

 private:
  // The events waiting to be read, as one wake; quiet when there are none.
  FolderWake readEvents() {
    FolderWake wake;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // EAGAIN: nothing more
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & (IN_DELETE_SELF | IN_IGNORED)) return gone("it was deleted");
        if (event->mask & IN_MOVE_SELF) return gone("it was moved or renamed");
        if (event->mask & IN_UNMOUNT) return gone("its disk was unmounted");
        wake.kind = FolderWake::Kind::changed;
        if (event->mask & IN_Q_OVERFLOW)
          wake.anyName = true;
        else if (event->len > 0)
          wake.names.emplace_back(event->name);
      }
    }
    return wake;
  }

  // The watch holds the folder itself, not its path: a folder above it
  // moved, or a link on the way pointed elsewhere, leaves the watch on a
  // folder the path no longer names, whose files the program would not
  // read. Told apart by the folder's identity.
  static constexpr const char* movedAway =
      "its path no longer leads to it (a folder above it was moved, or a link "
      "on the way changed)";
  bool pathLeadsHere() const {
    struct stat info {};
    return ::stat(folder_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_;
  }

  static FolderWake gone(const char* reason) {
    FolderWake wake;
    wake.kind = FolderWake::Kind::folderGone;
    wake.reason = reason;
    return wake;
  }

  PosixEndRequests signals_;
  int fd_ = -1;
  std::filesystem::path folder_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace

std::unique_ptr<FolderWatch> watchFolder(const std::filesystem::path& folder) {
  return std::make_unique<PosixFolderWatch>(folder);
}

}  // namespace km
