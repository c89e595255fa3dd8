// Builds saved-game files for tests and demo folders: unit and leader
// entries placed at the game's own offsets for either side, every other byte
// zero. The offsets are written out here on their own, not taken from the
// reader, so a wrong offset in the reader shows up as a wrong report.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace km::test {

struct UnitEntry {
  std::string name;  // up to 15 bytes, written as given; the rest of the field is NUL
  int status = 1;
  int idLetter = 1;  // the raw byte: side 2's letters start at 21
  int idNumber = 0;
  int damage = 0;
  int experience = 0;
  int morale = 0;
};

struct LeaderEntry {
  std::string name;  // up to 15 bytes, as for units
  int rank = 1;
  int inf = 0;
  int art = 0;
  int amr = 0;
  int ral = 0;
  int kills = 0;
  int killsSecondByte = 0;  // the unread second byte of the two-byte kills entry
};

class SavedGameWriter {
 public:
  // Enough bytes for every field the program reads (the last is at 27300).
  static constexpr size_t fullSize = 27301;

  SavedGameWriter();

  // side 1 or 2, index 1..100 (leaders: 1..250, of which the program reads 100).
  SavedGameWriter& setUnit(int side, int index, const UnitEntry& unit);
  SavedGameWriter& setLeader(int side, int index, const LeaderEntry& leader);
  // A raw 15-byte name field (bytes beyond the text are NUL), or one byte.
  SavedGameWriter& setUnitNameField(int side, int index, const std::string& bytes);
  SavedGameWriter& setLeaderNameField(int side, int index, const std::string& bytes);
  SavedGameWriter& setByte(size_t offset, int value);

  // The file's bytes, cut or zero-padded to size.
  std::string bytes(size_t size = fullSize) const;
  void writeTo(const std::filesystem::path& path, size_t size = fullSize) const;

  // Offsets of the fields, for tests that place bytes by hand.
  static size_t unitNameOffset(int side, int index);
  static size_t leaderNameOffset(int side, int index);
  static size_t statusOffset(int side, int index);
  static size_t rankOffset(int side, int index);

 private:
  void putName(size_t offset, const std::string& bytes);
  std::vector<unsigned char> image_;
};

// Every unit and leader entry of both sides listed, with varied values:
// five pages a side in each view, the largest report a saved game gives.
SavedGameWriter fullArmies();

// Names that test an output format: commas, quotes, CR and LF, control
// bytes, bytes above 127 (255 too), trailing blanks, 15 bytes; ids with the
// comma as letter, the letter of code 255 and numbers of 100 and more;
// extreme numbers, and entries that are not listed between the others.
SavedGameWriter awkwardNames();

// Names that would be markup or script if a page took them for HTML (a
// name holds 15 bytes, so each carries one piece): an image by address, a
// script element's end, a comment start, entities, quotes, control bytes
// and bytes above 127, each a unit of side 1 and a leader of side 2.
SavedGameWriter hostileNames();
// Names a spreadsheet would run as formulas (they begin with =, +, - or
// @, some after a '), names its default import reads as numbers, dates,
// times or truth values (0012, 1/2, TRUE, 12:30, 1943 and blanks), and
// names beside them that it would not change, each a unit of side 1
// (statuses -KO- and -AB- among them) and a leader of side 2.
SavedGameWriter formulaNames();
// Names that are Markdown (GitHub-flavoured) or HTML if a renderer takes
// them as such: a table's bars, emphasis, code, links and images, a
// heading's #, entities, tags, comments, addresses it would link, literal
// backslashes; each a unit of side 1 and a leader of side 2, with
// experience and kills raised by gain (so two of them compare as changed).
std::vector<std::string> markdownNameList();
SavedGameWriter markdownNames(int gain = 0);
inline constexpr const char* markdownTitle = "[t](javascript:x) **|** <i>";

// The comment-file title of the same kind (35 bytes are read).
inline constexpr const char* hostileTitle = "</script><svg onload=alert(1)>";

}  // namespace km::test
