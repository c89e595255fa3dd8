// The names this program gives the files it writes under a temporary name
// beside their final one (".frc_v7.csv.kestrel-0123456789abcdef.tmp" for
// frc_v7.csv) before renaming them into place.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace km {

// How old a temporary file of this program must be to count as left by a
// killed run (removeStaleTemporaryFiles), not as one another run is writing.
constexpr std::chrono::minutes staleTemporaryAge{10};

// Whether name is one this program gives a file it writes under a
// temporary name: such files are no one's data, and every reader passes
// them over.
bool isTemporaryFileName(std::string_view name);

// The temporary name beside path made of number (isTemporaryFileName takes it).
std::filesystem::path temporaryPathFor(const std::filesystem::path& path, std::uint64_t number);

}  // namespace km
