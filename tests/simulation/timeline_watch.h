// The folder watch of a --watch in the simulation: each wait plays the
// game's timeline up to the wait's timeout on the world's clock, and
// wakes with what the disk says changed in the save folder, as the
// system's watch would (now and then as an overflow that cannot name
// it); nothing happening, it moves the clock on by the timeout. At the end
// of the session the user stops the watch (an end request).
#pragma once

#include <csignal>
#include <optional>

#include "runtime/files/folder_watch.h"
#include "simulation/world.h"

namespace km::sim {

class TimelineWatch : public FolderWatch {
 public:
  TimelineWatch(World& world, Timeline& timeline, long long endNs)
      : world_(world), timeline_(timeline), endNs_(endNs) {
    world_.disk.takeChanges(world_.saves);  // the watch begins
  }

  int pending() override { return ended_ ? SIGTERM : 0; }

  FolderWake wait(std::optional<milliseconds> timeout) override {
    const long long until = timeout ? world_.nowNs() + timeout->count() * 1000000LL : endNs_;
    for (;;) {
      // A crash: the program never goes on (as it runs on here, it is told to end).
      if (world_.disk.isDown()) ended_ = true;
      if (ended_) return FolderWake::of(FolderWake::Kind::endRequested);
      if (!timeline_.empty() && timeline_.next() <= std::min(until, endNs_)) {
        timeline_.runNext(world_);
        std::vector<std::string> names = world_.disk.takeChanges(world_.saves);
        if (names.empty()) continue;
        FolderWake wake = FolderWake::of(FolderWake::Kind::changed);
        if (world_.chance(3))
          wake.anyName = true;  // more than the system could name
        else
          wake.names = std::move(names);
        return wake;
      }
      if (endNs_ <= until) {
        world_.advanceTo(endNs_);
        ended_ = true;
        return FolderWake::of(FolderWake::Kind::endRequested);
      }
      world_.advanceTo(until);
      return FolderWake::of(FolderWake::Kind::quiet);
    }
  }

 private:
  World& world_;
  Timeline& timeline_;
  long long endNs_;
  bool ended_ = false;
};

}  // namespace km::sim
