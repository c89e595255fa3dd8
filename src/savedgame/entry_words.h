// The words the report lines and the data files give a unit's status and a
// leader's rank.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace km {

// Entries 1..13; entry 0 unused. Six characters each, blank on both sides.
inline constexpr std::array<std::string_view, 14> statusWords{
    "",       " ---- ", " ---- ", " ---- ", " ---- ", " ---- ", " retr ",
    " rout ", " offm ", " -AB- ", " -KO- ", " ---- ", " psgr ", " offm "};

// Entries 1..10; entry 0 unused.
inline constexpr std::array<std::string_view, 11> rankAbbreviations{"",    "PVT", "CPL", "SGT", "2LT", "1LT",
                                                                    "CPT", "MAJ", "LTC", "COL", "GEN"};

// "----", "-KO-": the report's status word without its blanks.
inline std::string statusText(int status) {
  std::string_view word = statusWords[status];
  std::size_t first = word.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(word.substr(first, word.find_last_not_of(' ') - first + 1));
}

// "SGT".
inline std::string rankText(int rank) { return std::string(rankAbbreviations[rank]); }

}  // namespace km
