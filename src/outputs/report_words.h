// The words the report lines and the data files give a unit's status and a
// leader's rank.
#pragma once

#include <array>
#include <string_view>

namespace km {

// Entries 1..13; entry 0 unused. Six characters each, blank on both sides.
inline constexpr std::array<std::string_view, 14> statusWords{
    "",       " ---- ", " ---- ", " ---- ", " ---- ", " ---- ", " retr ",
    " rout ", " offm ", " -AB- ", " -KO- ", " ---- ", " psgr ", " offm "};

// Entries 1..10; entry 0 unused.
inline constexpr std::array<std::string_view, 11> rankAbbreviations{
    "", "PVT", "CPL", "SGT", "2LT", "1LT", "CPT", "MAJ", "LTC", "COL", "GEN"};

}  // namespace km
