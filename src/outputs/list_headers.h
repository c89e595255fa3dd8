// The column headers of the two lists, as the report files and the paged
// views show them.
#pragma once

#include <string>

namespace km {

// The rule above and below a header in a report file.
inline const std::string headerRule(47, '-');
inline const std::string leaderHeaderText = " Inf Art Amr Ral Kills     Leader";
inline const std::string unitHeaderText = " exp:mor   dmge stat  id   units";

}  // namespace km
