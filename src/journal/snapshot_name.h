// The name of a snapshot's folder in the journal: the UTC time it was
// recorded, the saved game's file stem and, for the second and later
// snapshot of one second, a number: "20261225T103107Z_SAVE007",
// "20261225T103107Z_SAVE007-2". The names sort as the snapshots were made.
#pragma once

#include <optional>
#include <string>

namespace km {

struct SnapshotName {
  std::string recorded;  // "20261225T103107Z"
  std::string stem;      // "SAVE007": the saved game's name without ".DAT"
  int number = 1;        // 1, or 2, 3, ... after the first of its second

  std::string folderName() const;
  // Recorded time, then number: the order of the snapshots.
  bool operator<(const SnapshotName& other) const;
};

// The parts of a folder name of that pattern; nothing for any other name.
std::optional<SnapshotName> parseSnapshotName(const std::string& folderName);

}  // namespace km
