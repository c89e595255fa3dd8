// Composing the leader line.
#include "outputs/leader_line.h"

#include "savedgame/entry_words.h"
#include "runtime/text/values.h"

namespace km {

std::string formatDashNumber(int value) {
  if (value == 0) return "---";
  std::string digits = digitsOf(value);
  if (digits.size() >= 3) return digits;
  return std::string(3 - digits.size(), '-') + digits;
}

std::string formatLeaderLine(const LeaderRecord& leader, const std::string& leaderName) {
  return joinTexts({" ", formatDashNumber(leader.inf), " ", formatDashNumber(leader.art), " ",
                    formatDashNumber(leader.amr), " ", formatDashNumber(leader.ral), " ",
                    formatDashNumber(leader.kills), "  ", rankAbbreviations[leader.rank], ". ", leaderName});
}

}  // namespace km
