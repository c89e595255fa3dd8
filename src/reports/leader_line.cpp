// Composing and emitting the leader line.
#include "reports/leader_line.h"

#include "reports/pager.h"
#include "runtime/values.h"

namespace km {

std::string formatDashNumber(int value) {
  if (value == 0) return "---";
  std::string digits = digitsOf(value);
  if (digits.size() >= 3) return digits;
  return std::string(3 - digits.size(), '-') + digits;
}

void emitLeaderLine(Program& program, RunState& run, const std::string& leaderName) {
  if (program.reportMode == 3) return;
  const SavedGame& game = *run.savedGame;
  const SideLayout& layout = *run.layout;
  int i = run.unitIndex;

  int rank = readByteField(game, layout.rank.offset(i));
  if (rank < 1 || rank > 10) return;
  const std::string& rankText = program.rankAbbreviations[rank];
  std::string inf = formatDashNumber(readByteField(game, layout.inf.offset(i)));
  std::string art = formatDashNumber(readByteField(game, layout.art.offset(i)));
  std::string amr = formatDashNumber(readByteField(game, layout.amr.offset(i)));
  std::string ral = formatDashNumber(readByteField(game, layout.ral.offset(i)));
  std::string kills = formatDashNumber(readByteField(game, layout.kills.offset(i)));

  std::string line = " " + inf + " " + art + " " + amr + " " + ral + " " + kills + "  " + rankText +
                     ". " + leaderName;
  if (program.reportMode == 2) showListLine(program, run, line, ListKind::leaders);
  if (program.reportMode == 1) run.roster->writeLine(line);
}

}  // namespace km
