// The machine one seed of the simulation runs on: the in-memory disk, its
// clock (the one clock of the run: file times, the watch's steady clock and
// the wall clock snapshots are named by all move with it), where the saves
// and the journal are, the game's plan of what it does when, and the seeded
// generator every choice is drawn from. Nothing else is read: a seed is
// replayed exactly.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/text/clock_text.h"
#include "savedgame/edition.h"
#include "support/memory_file_system.h"

namespace km::sim {

using test::MemoryFileSystem;
using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct World {
  explicit World(std::uint64_t seed);

  // ---- Draws, all from one generator.
  long long between(long long low, long long high);  // low ... high, both included
  bool chance(int percent);
  template <class T>
  const T& pick(const std::vector<T>& from) {
    return from[static_cast<size_t>(between(0, static_cast<long long>(from.size()) - 1))];
  }

  // ---- The clock.
  long long nowNs() const { return disk.clockNs(); }
  Steady::time_point steadyNow() const;
  WallClock::time_point wallNow() const;
  void advance(milliseconds by);
  void advanceTo(long long ns);

  // A line for the trace (--trace), with the time.
  void note(const std::string& line);

  std::uint64_t seed;
  bool windows;  // the disk keeps its files as Windows does (else as POSIX does)
  std::mt19937_64 random;
  MemoryFileSystem disk;
  std::filesystem::path saves;
  std::filesystem::path journal;
  bool journalInSaves;  // the journal is the default one, inside the save folder
  Edition edition;
  std::vector<int> slots;  // those the game plays in
  bool tracing = false;
  std::vector<std::string> trace;
  long long startNs;
};

// What the game does next: steps, each at its time on the world's clock,
// run in order of time (then of planning).
class Timeline {
 public:
  void at(long long ns, std::function<void()> step) { steps_.emplace(ns, std::move(step)); }
  bool empty() const { return steps_.empty(); }
  long long next() const { return steps_.begin()->first; }
  // Moves the clock to the next step's time and runs it.
  void runNext(World& world);
  // Runs every step left, in order.
  void runAll(World& world) {
    while (!empty()) runNext(world);
  }
  // The game died with the machine: nothing more of it happens.
  void clear() { steps_.clear(); }

 private:
  std::multimap<long long, std::function<void()>> steps_;
};

}  // namespace km::sim
