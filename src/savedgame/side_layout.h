// Where a saved game keeps each field of its unit and leader entries, one
// fixed set of offsets per side, and the two reads that turn those bytes
// into names and numbers.
//
// Entry i (1..100) of a side lies at the field's base + stride * (i - 1).
// Unit tables hold 100 entries a side, leader tables 250 (the first 100 are
// read); every table holds side 1's entries followed by side 2's.
#pragma once

#include <filesystem>
#include <string>

#include "runtime/files/files.h"

namespace km {

// One field of a side's table: its first byte and the distance between entries.
struct FieldPlace {
  int base = 0;
  int stride = 1;
  constexpr int offset(int index) const { return base + stride * (index - 1); }
};

constexpr int nameFieldWidth = 15;
constexpr int entriesPerSide = 100;

struct SideLayout {
  // Unit entries.
  FieldPlace unitName;
  FieldPlace idLetter;
  FieldPlace idNumber;
  FieldPlace experience;
  FieldPlace morale;
  FieldPlace status;
  FieldPlace damage;
  // Leader entries. `kills` is the first byte of a two-byte entry.
  FieldPlace leaderName;
  FieldPlace rank;
  FieldPlace ral;
  FieldPlace inf;
  FieldPlace art;
  FieldPlace amr;
  FieldPlace kills;
  // Subtracted from idLetter: side 2's letters start at 21.
  int letterBias = 0;
};

inline constexpr SideLayout sideOneLayout{
    .unitName = {13515, 15},
    .idLetter = {17101, 1},
    .idNumber = {17301, 1},
    .experience = {26501, 1},
    .morale = {26701, 1},
    .status = {26901, 1},
    .damage = {27101, 1},
    .leaderName = {15, 15},
    .rank = {8501, 1},
    .ral = {9001, 1},
    .inf = {9503, 3},
    .art = {9504, 3},
    .amr = {9505, 3},
    .kills = {12502, 2},
    .letterBias = 0,
};

inline constexpr SideLayout sideTwoLayout{
    .unitName = {15015, 15},
    .idLetter = {17201, 1},
    .idNumber = {17401, 1},
    .experience = {26601, 1},
    .morale = {26801, 1},
    .status = {27001, 1},
    .damage = {27201, 1},
    .leaderName = {3765, 15},
    .rank = {8751, 1},
    .ral = {9251, 1},
    .inf = {10253, 3},
    .art = {10254, 3},
    .amr = {10255, 3},
    .kills = {13002, 2},
    .letterBias = 20,
};

// Side 1 or 2.
const SideLayout& sideLayout(int side);

// The highest offset any read touches is 27300: this many bytes are all a
// report run ever needs of a saved game.
constexpr long long savedGameBytesNeeded = 27301;

// A saved game open for reading: its name (for error reports) and its bytes.
struct SavedGame {
  std::string name;
  ByteFile file;
};

// Reads the first savedGameBytesNeeded bytes of the file at path, without
// ever creating or writing it. A missing file reads as length 0.
SavedGame openSavedGame(FileSystem& files, const std::filesystem::path& path);

// The 15-byte name field at offset: empty when its first byte is a blank or a
// NUL, or when it lies wholly beyond the end of the file; otherwise its bytes
// up to the first NUL, blanks kept, cut short where the file ends.
std::string readNameField(const SavedGame& game, int offset);

// The byte at offset, 0..255. A field at or beyond the end of the file is
// run-time error 5, located by its offset.
int readByteField(const SavedGame& game, int offset);

// A name as the report run takes it: neither empty nor a single blank.
bool isPresentName(const std::string& name);

}  // namespace km
