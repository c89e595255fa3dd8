// Four saved games of one slot over a campaign, for the history's tests:
// side 1 has a unit that goes on, one knocked out and then gone, one gone
// that comes back later, one new, two units of one name swapping places, a
// promoted leader and one that leaves and comes back; side 2 a unit that
// stays and no leaders.
#pragma once

#include <string>
#include <vector>

namespace km::test {

// Battle 1 to 4, as the saved games' bytes.
std::vector<std::string> campaignBattles();

}  // namespace km::test
