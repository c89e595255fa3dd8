// Slot file names, and the title a comment file gives its slot.
#include "outputs/slot_files.h"

#include <algorithm>
#include <string_view>

namespace km {

namespace {

// "SAVE007", "EMAIL2": the edition's prefix and the slot number, padded
// with zeros to three digits except in the e-mail edition.
std::string slotFileStem(const Edition& edition, int slot) {
  std::string stem = edition.filePrefix;
  if (!isEmailEdition(edition)) stem.append(slot < 10 ? 2 : slot < 100 ? 1 : 0, '0');
  return stem + slotDigits(slot);
}

// "v7": the edition's report letter and the slot's digits.
std::string reportStem(const Edition& edition, int slot) { return edition.reportLetter + slotDigits(slot); }

}  // namespace

std::string slotDigits(int slot) { return std::to_string(slot); }

std::string savedGameFileName(const Edition& edition, int slot) {
  return slotFileStem(edition, slot) + ".DAT";
}

std::string commentFileName(const Edition& edition, int slot) {
  return slotFileStem(edition, slot) + commentFileEnding;
}

std::string slotTitleFrom(const std::string& record, int width) {
  size_t end = std::min(record.size(), static_cast<size_t>(std::max(width, 0)));
  size_t stop = record.find_first_of(std::string_view("\0\1", 2));
  return record.substr(0, std::min(end, stop));
}

std::string forceReportName(const Edition& edition, int slot) {
  return "frc_" + reportStem(edition, slot) + ".txt";
}

std::string rosterName(const Edition& edition, int slot) {
  return "ros_" + reportStem(edition, slot) + ".txt";
}

std::string forceCsvName(const Edition& edition, int slot) {
  return "frc_" + reportStem(edition, slot) + ".csv";
}

std::string rosterCsvName(const Edition& edition, int slot) {
  return "ros_" + reportStem(edition, slot) + ".csv";
}

}  // namespace km
