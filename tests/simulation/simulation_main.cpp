// The recording simulation over many seeds, each replayed exactly from its
// number:
//   kestrel_simulation [--seeds N] [--first S] [--seconds T] [--no-restore-invariant]
//   kestrel_simulation --seed S [--no-restore-invariant] [--trace]
// --seeds N runs seeds S ... S+N-1 (100 from 1 by default); --seconds T runs
// seeds from S until T seconds have passed; --seed S runs that one, with
// --trace printing what happened in it. --no-restore-invariant leaves out
// the check that a restore is all or nothing (to look at the rest while a
// fault of the restore is mended). A seed whose promises do not hold is
// named with its findings and the command that replays it, and the status
// is 1.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "simulation/simulation.h"

namespace {

struct Arguments {
  std::uint64_t first = 1;
  std::uint64_t seeds = 100;
  double seconds = 0;  // run for this long instead of a number of seeds
  bool one = false;
  km::sim::SimulationOptions options;
};

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: kestrel_simulation [--seeds N] [--first S] [--seconds T] [--no-restore-invariant]\n"
               "       kestrel_simulation --seed S [--no-restore-invariant] [--trace]\n");
  std::exit(2);
}

Arguments argumentsOf(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    auto value = [&] {
      if (i + 1 >= argc) usage();
      char* end = nullptr;
      const char* text = argv[++i];
      double number = std::strtod(text, &end);
      if (*text == '\0' || *end != '\0' || number < 0) usage();
      return number;
    };
    if (option == "--seeds")
      arguments.seeds = static_cast<std::uint64_t>(value());
    else if (option == "--first")
      arguments.first = static_cast<std::uint64_t>(value());
    else if (option == "--seconds")
      arguments.seconds = value();
    else if (option == "--seed") {
      arguments.first = static_cast<std::uint64_t>(value());
      arguments.seeds = 1;
      arguments.one = true;
    } else if (option == "--no-restore-invariant")
      arguments.options.restoreInvariant = false;
    else if (option == "--trace")
      arguments.options.trace = true;
    else
      usage();
  }
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments arguments = argumentsOf(argc, argv);
  const auto started = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  std::uint64_t seeds = 0, failed = 0;
  long long runs = 0, powerCuts = 0, kills = 0, faults = 0, restores = 0, snapshots = 0;
  std::set<std::string> crashPoints;
  for (std::uint64_t seed = arguments.first;; ++seed) {
    if (arguments.seconds > 0 ? elapsed() >= arguments.seconds : seeds >= arguments.seeds) break;
    ++seeds;
    km::sim::SimulationResult result = km::sim::simulate(seed, arguments.options);
    runs += result.runs;
    powerCuts += result.powerCuts;
    kills += result.kills;
    faults += result.faults;
    restores += result.restores;
    snapshots += result.snapshots;
    crashPoints.insert(result.crashPoints.begin(), result.crashPoints.end());
    if (arguments.options.trace)
      for (const std::string& line : result.trace) std::printf("%s\n", line.c_str());
    if (result.findings.empty()) continue;
    ++failed;
    std::printf("seed %llu: FINDING: %s\n", static_cast<unsigned long long>(seed),
                result.findings.front().c_str());
    for (size_t k = 1; k < result.findings.size(); ++k)
      std::printf("  and: %s\n", result.findings[k].c_str());
    std::printf("  replay: %s --seed %llu%s --trace\n", argv[0], static_cast<unsigned long long>(seed),
                arguments.options.restoreInvariant ? "" : " --no-restore-invariant");
    std::fflush(stdout);
  }
  std::printf(
      "%llu seeds from %llu in %.1f s: %lld runs of the program, %lld power cuts and %lld kills at %zu "
      "kinds of call, %lld faults aimed, %lld restores, %lld snapshots; %s\n",
      static_cast<unsigned long long>(seeds), static_cast<unsigned long long>(arguments.first), elapsed(),
      runs, powerCuts, kills, crashPoints.size(), faults, restores, snapshots,
      failed == 0 ? "every promise held" : (std::to_string(failed) + " seeds with findings").c_str());
  if (arguments.one || std::getenv("KESTREL_SIMULATION_POINTS"))
    for (const std::string& point : crashPoints) std::printf("  crash point: %s\n", point.c_str());
  return failed == 0 ? 0 : 1;
}
