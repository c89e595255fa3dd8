/*
 * Builds a simulated machine from one seed and moves its time. The constructor's draws come in a
 * fixed order (journal place, listing order, slots), so a draw added or moved changes what the
 * later ones give for the same seed. Time is read from the disk's clock alone, and
 * Timeline::runNext moves that clock to a step's time before running it.
 */
#include "simulation/world.h"

#include <algorithm>
#include <cstdio>

#include "journal/journal.h"

namespace km::sim {

namespace {

// Drawn before the disk is made, which needs it: a third of the seeds.
bool windowsOf(std::uint64_t seed) {
  // A generator of its own, so this draw takes nothing from the sequence of random.
  std::mt19937_64 first(seed ^ 0x5EEDULL);
  return first() % 3 == 0;
}

}  // namespace

World::World(std::uint64_t seedNumber)
    : seed(seedNumber),
      windows(windowsOf(seedNumber)),
      random(seedNumber),
      disk(seedNumber, windows ? MemoryFileSystem::Durability::windows : MemoryFileSystem::Durability::posix),
      saves("/sim/saves"),
      edition(savedGameEdition()) {
  journalInSaves = chance(70);
  journal = journalInSaves ? saves / defaultJournalName : std::filesystem::path("/sim/journal");
  disk.addFolder(saves);
  if (!journalInSaves) disk.addFolder("/sim");
  disk.listInRandomOrder(chance(50));
  // A few slots, some far apart, one of them the last.
  const std::vector<int> candidates{1, 2, 3, 7, 8, 12, 25, 99, 200};
  const int count = static_cast<int>(between(1, 4));
  // A slot drawn twice is drawn again; at most 4 of the 9 candidates are wanted, so the loop can
  // end.
  while (static_cast<int>(slots.size()) < count) {
    int slot = pick(candidates);
    if (std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
  }
  startNs = disk.clockNs();
}

long long World::between(long long low, long long high) {
  // between(1, 4) takes the remainder by 4, 0 to 3, and adds 1. high must not be below low: at low
  // - 1 the divisor is zero.
  return low + static_cast<long long>(random() % static_cast<std::uint64_t>(high - low + 1));
}

bool World::chance(int percent) { return between(1, 100) <= percent; }

Steady::time_point World::steadyNow() const {
  return Steady::time_point(std::chrono::hours(1)) + std::chrono::nanoseconds(nowNs() - startNs);
}

WallClock::time_point World::wallNow() const { return timeOfUnixNs(nowNs()); }

void World::advance(milliseconds by) { disk.advanceClock(by); }

void World::advanceTo(long long ns) {
  // A time already past leaves the clock as it is: it does not go back.
  if (ns > nowNs()) disk.advanceClock(std::chrono::nanoseconds(ns - nowNs()));
}

void World::note(const std::string& line) {
  if (!tracing) return;
  char at[32];
  std::snprintf(at, sizeof at, "%9.3f s  ", static_cast<double>(nowNs() - startNs) / 1e9);
  trace.push_back(at + line);
}

void Timeline::runNext(World& world) {
  auto first = steps_.begin();
  // The step is moved out and erased before it runs, since it may plan others or clear the
  // timeline, which would leave first dangling.
  std::function<void()> step = std::move(first->second);
  world.advanceTo(first->first);
  steps_.erase(first);
  step();
}

}  // namespace km::sim
