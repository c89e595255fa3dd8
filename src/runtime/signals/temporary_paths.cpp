// The register of temporary paths: fixed slots a signal handler can walk.
#include "runtime/signals/temporary_paths.h"

#include <array>
#include <atomic>
#include <cstring>

#include "runtime/signals/temporary_paths_platform.h"

namespace km {

namespace {

using Char = std::filesystem::path::value_type;
constexpr size_t maxEntries = 64;
constexpr size_t maxPathLength = 1024;  // in the platform's characters

struct Entry {
  std::atomic<bool> used{false};
  TemporaryPath::Kind kind = TemporaryPath::Kind::file;
  Char path[maxPathLength + 1] = {};
};

std::array<Entry, maxEntries> registered;

int registerPath(const std::filesystem::path& path, TemporaryPath::Kind kind) {
  const auto& native = path.native();
  if (native.size() > maxPathLength) return -1;
  for (size_t i = 0; i < maxEntries; ++i) {
    Entry& entry = registered[i];
    if (entry.used.load()) continue;
    entry.kind = kind;
    std::memcpy(entry.path, native.c_str(), (native.size() + 1) * sizeof(Char));
    entry.used.store(true);
    return static_cast<int>(i);
  }
  return -1;
}

void unregister(int entry) {
  if (entry >= 0) registered[static_cast<size_t>(entry)].used.store(false);
}

// Unregisters an entry unless told it is wanted: a make that throws made nothing.
struct UnregisterUnlessKept {
  int& entry;
  bool keep = false;
  ~UnregisterUnlessKept() {
    if (keep) return;
    unregister(entry);
    entry = -1;
  }
};

}  // namespace

TemporaryPath::TemporaryPath(const std::filesystem::path& path, Kind kind,
                             const std::function<void()>& make) {
  EndRequestsDeferred hold;
  entry_ = registerPath(path, kind);
  UnregisterUnlessKept guard{entry_};
  make();
  guard.keep = true;
}

TemporaryPath::~TemporaryPath() {
  EndRequestsDeferred hold;
  unregister(entry_);
}

void TemporaryPath::settle(const std::function<void()>& done) {
  EndRequestsDeferred hold;
  done();
  unregister(entry_);
  entry_ = -1;
}

void removeTemporaryPaths() {
  for (Entry& entry : registered)
    if (entry.used.load() && entry.kind == TemporaryPath::Kind::file && removeFileNow(entry.path))
      entry.used.store(false);
  // Folders once their files are gone, inner ones before those holding them:
  // each round removes those that are empty by then.
  for (size_t round = 0; round < maxEntries; ++round) {
    bool removed = false;
    for (Entry& entry : registered)
      if (entry.used.load() && entry.kind == TemporaryPath::Kind::folder && removeFolderNow(entry.path)) {
        entry.used.store(false);
        removed = true;
      }
    if (!removed) break;
  }
}

}  // namespace km
