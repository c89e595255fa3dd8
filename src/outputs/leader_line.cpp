// Composing and emitting the leader line.
#include "outputs/leader_line.h"

#include "shell/pager.h"
#include "runtime/text/values.h"

namespace km {

std::string formatDashNumber(int value) {
  if (value == 0) return "---";
  std::string digits = digitsOf(value);
  if (digits.size() >= 3) return digits;
  return std::string(3 - digits.size(), '-') + digits;
}

namespace {

std::string formatLeaderLine(const Program& program, const LeaderRecord& leader,
                             const std::string& leaderName) {
  return joinTexts({" ", formatDashNumber(leader.inf), " ", formatDashNumber(leader.art), " ",
                    formatDashNumber(leader.amr), " ", formatDashNumber(leader.ral), " ",
                    formatDashNumber(leader.kills), "  ", program.rankAbbreviations[leader.rank],
                    ". ", leaderName});
}

}  // namespace

void emitLeaderLine(Program& program, RunState& run, const std::string& leaderName) {
  if (program.reportMode == 3) return;
  std::optional<LeaderRecord> leader =
      readLeaderRecord(*run.savedGame, *run.layout, run.unitIndex);
  if (!leader) return;
  std::string line = formatLeaderLine(program, *leader, leaderName);
  if (program.reportMode == 2) showListLine(program, run, line, ListKind::leaders);
  if (program.reportMode == 1) run.roster->writeLine(line);
}

}  // namespace km
