// The names of a slot's files, formed here and nowhere else: the saved game
// and comment file the game writes (SAVE007.DAT, SAVE007.CMT; EMAIL2.DAT in
// the e-mail edition), the stem they share (SAVE007, which also names the
// slot's snapshots in the journal) and the report files written beside them
// (frc_v7.txt and ros_v7.txt, or .csv for the data files).
#pragma once

#include <optional>
#include <string>

#include "savedgame/edition.h"

namespace km {

// The comment files' ending, as a folder is searched for them.
inline constexpr const char* commentFileEnding = ".CMT";

// "7", "42", "200": the slot number's digits.
std::string slotDigits(int slot);

// "SAVE007", "EMAIL2": the edition's prefix and the slot number, padded
// with zeros to three digits except in the e-mail edition.
std::string slotFileStem(const Edition& edition, int slot);

std::string savedGameFileName(const Edition& edition, int slot);
std::string commentFileName(const Edition& edition, int slot);

// The saved game and comment file of a stem ("SAVE007.DAT", "SAVE007.CMT"),
// and the stem of a slot file's name as found in a folder, in its letter
// case ("save007" for save007.dat).
std::string savedGameFileNameOf(const std::string& stem);
std::string commentFileNameOf(const std::string& stem);
std::string slotFileStemOf(const std::string& fileName);

// The slot whose files have the stem stem, letter case aside ("save007":
// slot 7 of the savefile edition); nothing for a stem no slot's files have
// ("SAVE0007", "SAVE007-0", "SAVE201", "EMAIL02").
struct SlotOfStem {
  Edition edition;
  int slot = 0;
};
std::optional<SlotOfStem> slotOfStem(const std::string& stem);

// A comment file's first record, which holds the slot's title: 200 bytes.
inline constexpr int commentRecordLength = 200;
// How many bytes of that record a title shows.
inline constexpr int slotTitleWidth = 35;

// A slot's title (code page 437 bytes): bytes 1..width of its comment
// file's record, up to the first byte 0 or 1; a record cut short ends there.
std::string slotTitleFrom(const std::string& record, int width);

std::string forceReportName(const Edition& edition, int slot);
std::string rosterName(const Edition& edition, int slot);
std::string forceCsvName(const Edition& edition, int slot);
std::string rosterCsvName(const Edition& edition, int slot);

}  // namespace km
