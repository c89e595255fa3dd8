// A folder watch that plays a script instead of asking the operating
// system, on a clock of its own: each wait takes the next step, which may
// change files first, and a quiet step moves the clock on by the wait's
// timeout, so a test of quiet times and retries takes no time. When the
// script runs out, an end request comes.
#pragma once

#include <chrono>
#include <csignal>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/files/folder_watch.h"

namespace km::test {

class ScriptedFolderWatch : public FolderWatch {
 public:
  using Steady = std::chrono::steady_clock;
  // What a step does before its wake is delivered.
  using Action = std::function<void()>;

  // Entries named changed.
  void changed(std::vector<std::string> names, Action before = {}) {
    FolderWake wake = FolderWake::of(FolderWake::Kind::changed);
    wake.names = std::move(names);
    steps_.push_back({std::move(before), wake});
  }
  // More changed than the system could name (inotify's queue overflow).
  void overflowed(Action before = {}) {
    FolderWake wake = FolderWake::of(FolderWake::Kind::changed);
    wake.anyName = true;
    steps_.push_back({std::move(before), wake});
  }
  // Nothing changes until the wait's timeout; a wait without one would
  // last for ever, which ends the script there.
  void quiet(Action before = {}) {
    steps_.push_back({std::move(before), FolderWake::of(FolderWake::Kind::quiet)});
  }
  void quietTimes(int count) {
    for (int i = 0; i < count; ++i) quiet();
  }
  void gone(std::string reason) {
    FolderWake wake = FolderWake::of(FolderWake::Kind::folderGone);
    wake.reason = std::move(reason);
    steps_.push_back({{}, wake});
  }

  Steady::time_point now() const { return clock_; }
  // The timeout of every wait, in order (none: wait for ever).
  const std::vector<std::optional<std::chrono::milliseconds>>& timeouts() const { return timeouts_; }
  // A wait without a timeout met a quiet step: the program would have
  // waited for ever there.
  bool waitedForEver() const { return waitedForEver_; }

  int pending() override { return ended_ ? SIGTERM : 0; }
  // An end request comes now, between waits.
  void requestEnd() { ended_ = true; }

  FolderWake wait(std::optional<std::chrono::milliseconds> timeout) override {
    timeouts_.push_back(timeout);
    if (steps_.empty()) return end();
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (step.before) step.before();
    if (step.wake.kind == FolderWake::Kind::quiet) {
      if (!timeout) {
        waitedForEver_ = true;
        return end();
      }
      clock_ += *timeout;
    }
    return step.wake;
  }

 private:
  struct Step {
    Action before;
    FolderWake wake;
  };
  FolderWake end() {
    ended_ = true;
    return FolderWake::of(FolderWake::Kind::endRequested);
  }

  std::deque<Step> steps_;
  Steady::time_point clock_{std::chrono::hours(1)};
  std::vector<std::optional<std::chrono::milliseconds>> timeouts_;
  bool waitedForEver_ = false;
  bool ended_ = false;
};

}  // namespace km::test
