// Snapshot folder names made and read back.
#include "journal/snapshot_name.h"

#include <charconv>
#include <tuple>

namespace km {

namespace {

constexpr size_t stampLength = 16;  // "20261225T103107Z"

// The caller makes sure that from + count lies within text; nothing here checks it.
bool allDigits(const std::string& text, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// Expects digits that allDigits has passed, at most six of them, so the value fits an int.
int numberAt(const std::string& text, size_t from, size_t count) {
  int value = 0;
  std::from_chars(text.data() + from, text.data() + from + count, value);
  return value;
}

// YYYYMMDDTHHMMSSZ with a month, day and time of day that can be.
bool isRecordedStamp(const std::string& text) {
  if (text.size() != stampLength || text[8] != 'T' || text[15] != 'Z') return false;
  if (!allDigits(text, 0, 8) || !allDigits(text, 9, 6)) return false;
  int month = numberAt(text, 4, 2), day = numberAt(text, 6, 2);
  int hour = numberAt(text, 9, 2), minute = numberAt(text, 11, 2), second = numberAt(text, 13, 2);
  // Second 60 is let through for leap seconds. The hour, minute and second need no lower bound, as
  // digits alone cannot give a negative number.
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 && second <= 60;
}

}  // namespace

std::string SnapshotName::folderName() const {
  std::string name = recorded;
  name += '_';
  name += stem;
  if (number > 1) {
    name += '-';
    name += std::to_string(number);
  }
  return name;
}

bool SnapshotName::operator<(const SnapshotName& other) const {
  // The recorded time has a fixed width, so its text order is its time order. The number is
  // compared as a number, which puts -10 after -2, where sorting the folder names as text would
  // not.
  return std::tie(recorded, number, stem) < std::tie(other.recorded, other.number, other.stem);
}

std::optional<SnapshotName> parseSnapshotName(const std::string& folderName) {
  // The 2 stands for the underscore and at least one character of stem; the length is tested first
  // so that the index is in range.
  if (folderName.size() < stampLength + 2 || folderName[stampLength] != '_') return std::nullopt;
  SnapshotName name;
  name.recorded = folderName.substr(0, stampLength);
  if (!isRecordedStamp(name.recorded)) return std::nullopt;
  name.stem = folderName.substr(stampLength + 1);
  // "-2", "-3", ...: a number of 2 or more, written without a leading zero.
  size_t dash = name.stem.rfind('-');
  // Only a suffix that folderName would write is taken off: "SAVE007-2" gives stem SAVE007 and
  // number 2, while "SAVE007-1" and "SAVE007-02" stay whole in the stem. So folderName gives back
  // the very text that was parsed. Six digits at most keep the number within an int.
  if (dash != std::string::npos && dash > 0 && dash + 1 < name.stem.size() && name.stem[dash + 1] != '0' &&
      name.stem.size() - dash - 1 <= 6 && allDigits(name.stem, dash + 1, name.stem.size() - dash - 1)) {
    int number = numberAt(name.stem, dash + 1, name.stem.size() - dash - 1);
    if (number >= 2) {
      name.number = number;
      name.stem.resize(dash);
    }
  }
  return name;
}

}  // namespace km
