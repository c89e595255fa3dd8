// Slot file names, and the title a comment file gives its slot.
#include "savedgame/slot_files.h"

#include <algorithm>

namespace km {

namespace {

constexpr const char* savedGameFileEnding = ".DAT";

// "v7": the edition's report letter and the slot's digits.
std::string reportStem(const Edition& edition, int slot) { return edition.reportLetter + slotDigits(slot); }

}  // namespace

std::string slotDigits(int slot) { return std::to_string(slot); }

std::string slotFileStem(const Edition& edition, int slot) {
  std::string stem = edition.filePrefix;
  if (!isEmailEdition(edition)) stem.append(slot < 10 ? 2 : slot < 100 ? 1 : 0, '0');
  return stem + slotDigits(slot);
}

std::string savedGameFileName(const Edition& edition, int slot) {
  return savedGameFileNameOf(slotFileStem(edition, slot));
}

std::string commentFileName(const Edition& edition, int slot) {
  return commentFileNameOf(slotFileStem(edition, slot));
}

std::string savedGameFileNameOf(const std::string& stem) { return stem + savedGameFileEnding; }

std::string commentFileNameOf(const std::string& stem) { return stem + commentFileEnding; }

std::string slotFileStemOf(const std::string& fileName) {
  size_t dot = fileName.rfind('.');
  return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

std::optional<SlotOfStem> slotOfStem(const std::string& stem) {
  auto upper = [](std::string text) {
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
  };
  const std::string wanted = upper(stem);
  for (const Edition& edition : {savedGameEdition(), scenarioEdition(), emailEdition()}) {
    const std::string& prefix = edition.filePrefix;
    if (!wanted.starts_with(prefix) || wanted.size() > prefix.size() + 3) continue;
    int slot = 0;
    for (size_t i = prefix.size(); i < wanted.size(); ++i) {
      if (wanted[i] < '0' || wanted[i] > '9') return std::nullopt;
      slot = slot * 10 + (wanted[i] - '0');
    }
    if (slot >= 1 && slot <= slotCountOf(edition) && slotFileStem(edition, slot) == wanted)
      return SlotOfStem{edition, slot};
  }
  return std::nullopt;
}

std::string slotTitleFrom(const std::string& record, int width) {
  const size_t end = std::min(record.size(), static_cast<size_t>(std::max(width, 0)));
  size_t length = 0;
  while (length < end && record[length] != '\0' && record[length] != '\1') ++length;
  return record.substr(0, length);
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
