// One seeded run of the recording simulation: a game writing saves into a
// few slots, the program run over the in-memory disk as a player runs it
// (--watch sessions that the user ends, --record, --restore), faults in any
// call with the errors the systems give, power cuts and kills at any call,
// and after each restart the journal's promises checked (invariants.h).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace km::sim {

struct SimulationOptions {
  // Also check that a restore is all or nothing after a failure or a crash,
  // once the next run has settled it, and leaves no temporary behind.
  bool restoreInvariant = true;
  bool trace = false;  // keep a line for each thing that happened
};

struct SimulationResult {
  std::vector<std::string> findings;  // empty when every promise held
  std::vector<std::string> trace;
  int runs = 0;  // of the program
  int powerCuts = 0;
  int kills = 0;
  int faults = 0;                     // rules of failing calls aimed
  int restores = 0;                   // runs of --restore
  int snapshots = 0;                  // in the journal at the end
  std::set<std::string> crashPoints;  // the kinds of call a crash stopped, by what and where
};

SimulationResult simulate(std::uint64_t seed, const SimulationOptions& options);

}  // namespace km::sim
