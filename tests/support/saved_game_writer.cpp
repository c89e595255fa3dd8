// Places unit and leader entries into a saved-game image at the game's offsets.
#include "support/saved_game_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace km::test {

namespace {

struct Place {
  size_t side1;
  size_t side2;
  size_t stride;
};

// The saved game's tables: side 1's entries, then side 2's.
constexpr Place unitName{13515, 15015, 15};
constexpr Place idLetter{17101, 17201, 1};
constexpr Place idNumber{17301, 17401, 1};
constexpr Place experience{26501, 26601, 1};
constexpr Place morale{26701, 26801, 1};
constexpr Place status{26901, 27001, 1};
constexpr Place damage{27101, 27201, 1};
constexpr Place leaderName{15, 3765, 15};
constexpr Place rank{8501, 8751, 1};
constexpr Place ral{9001, 9251, 1};
constexpr Place inf{9503, 10253, 3};
constexpr Place art{9504, 10254, 3};
constexpr Place amr{9505, 10255, 3};
constexpr Place kills{12502, 13002, 2};

constexpr int unitsPerSide = 100;
constexpr int leadersPerSide = 250;

size_t offsetOf(const Place& place, int side, int index, int entries) {
  if (side != 1 && side != 2) throw std::invalid_argument("side must be 1 or 2");
  if (index < 1 || index > entries) throw std::invalid_argument("entry index out of range");
  return (side == 1 ? place.side1 : place.side2) + place.stride * static_cast<size_t>(index - 1);
}

size_t unitAt(const Place& place, int side, int index) { return offsetOf(place, side, index, unitsPerSide); }
size_t leaderAt(const Place& place, int side, int index) {
  return offsetOf(place, side, index, leadersPerSide);
}

}  // namespace

SavedGameWriter::SavedGameWriter() : image_(fullSize, 0) {}

SavedGameWriter& SavedGameWriter::setUnit(int side, int index, const UnitEntry& unit) {
  putName(unitAt(unitName, side, index), unit.name);
  setByte(unitAt(status, side, index), unit.status);
  setByte(unitAt(idLetter, side, index), unit.idLetter);
  setByte(unitAt(idNumber, side, index), unit.idNumber);
  setByte(unitAt(damage, side, index), unit.damage);
  setByte(unitAt(experience, side, index), unit.experience);
  setByte(unitAt(morale, side, index), unit.morale);
  return *this;
}

SavedGameWriter& SavedGameWriter::setLeader(int side, int index, const LeaderEntry& leader) {
  putName(leaderAt(leaderName, side, index), leader.name);
  setByte(leaderAt(rank, side, index), leader.rank);
  setByte(leaderAt(inf, side, index), leader.inf);
  setByte(leaderAt(art, side, index), leader.art);
  setByte(leaderAt(amr, side, index), leader.amr);
  setByte(leaderAt(ral, side, index), leader.ral);
  setByte(leaderAt(kills, side, index), leader.kills);
  setByte(leaderAt(kills, side, index) + 1, leader.killsSecondByte);
  return *this;
}

SavedGameWriter& SavedGameWriter::setUnitNameField(int side, int index, const std::string& bytes) {
  putName(unitAt(unitName, side, index), bytes);
  return *this;
}

SavedGameWriter& SavedGameWriter::setLeaderNameField(int side, int index, const std::string& bytes) {
  putName(leaderAt(leaderName, side, index), bytes);
  return *this;
}

SavedGameWriter& SavedGameWriter::setByte(size_t offset, int value) {
  if (offset >= image_.size()) throw std::invalid_argument("offset beyond the saved game");
  if (value < 0 || value > 255) throw std::invalid_argument("a byte holds 0..255");
  image_[offset] = static_cast<unsigned char>(value);
  return *this;
}

void SavedGameWriter::putName(size_t offset, const std::string& bytes) {
  if (bytes.size() > 15) throw std::invalid_argument("a name field holds 15 bytes");
  for (size_t k = 0; k < 15; ++k)
    image_[offset + k] = k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0;
}

std::string SavedGameWriter::bytes(size_t size) const {
  std::string out(image_.begin(), image_.begin() + static_cast<long>(std::min(size, image_.size())));
  out.resize(size, '\0');
  return out;
}

void SavedGameWriter::writeTo(const std::filesystem::path& path, size_t size) const {
  std::string data = bytes(size);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

size_t SavedGameWriter::unitNameOffset(int side, int index) { return unitAt(unitName, side, index); }
size_t SavedGameWriter::leaderNameOffset(int side, int index) { return leaderAt(leaderName, side, index); }
size_t SavedGameWriter::statusOffset(int side, int index) { return unitAt(status, side, index); }
size_t SavedGameWriter::rankOffset(int side, int index) { return leaderAt(rank, side, index); }

SavedGameWriter fullArmies() {
  SavedGameWriter w;
  for (int side = 1; side <= 2; ++side)
    for (int i = 1; i <= 100; ++i) {
      w.setUnit(side, i, {"Unit " + std::to_string(i), 1 + i % 13, side == 2 ? 21 : 1, i, i % 7, i, 100 - i});
      w.setLeader(side, i, {"Leader " + std::to_string(i), 1 + i % 10, i, i, i, i, i});
    }
  return w;
}

SavedGameWriter hostileNames() {
  const char* names[] = {"<img src=x>", "</script><b>",        "<!--<script>",         "&amp;&lt;&#60;",
                         "\"'`=\"'",    "\x01\x1b[2J\x7f\x1f", "K\201bel\351\377\333", "<b onclick=x>"};
  SavedGameWriter w;
  int index = 1;
  for (const char* name : names) {
    w.setUnit(1, index, {name, 1, 1, index, 0, 10 * index, 5 * index});
    w.setLeader(2, index, {name, 1 + index % 10, index, index, index, index, index});
    ++index;
  }
  return w;
}

std::vector<std::string> markdownNameList() {
  return {"| a | b |",     "**bold** _i_", "`code` ~~s~~", "[l](http://x)", "![i](x.png)", "# not a head",
          "<b>x</b>&amp;", "www.evil.com", "a@evil.co",    "\\*x\\* \\|",   "http://x.io", "<!-- c -->",
          "1. list",       "- [ ] task",   "$x^2$ {a}",    "&#60;b&#62;"};
}

SavedGameWriter markdownNames(int gain) {
  SavedGameWriter w;
  int index = 1;
  for (const std::string& name : markdownNameList()) {
    w.setUnit(1, index, {name, 1, 1, index, 0, 10 + index + gain, 50});
    w.setLeader(2, index, {name, 1 + index % 10, 50, 50, 50, 50, index + gain});
    ++index;
  }
  return w;
}

SavedGameWriter formulaNames() {
  const char* names[] = {"=1+1", "+1+1", "-1+1", "@SUM(1;1)", "=HYPERLINK(\"x\")", "'=1+1", "''-2", "'Tex",
                         "-KO-", "=A1,\"x\"", "Pz IV",
                         // Read as numbers, dates, times or truth values by a
                         // spreadsheet's default import.
                         "0012", "1e5", "1/2", "TRUE", "12:30", "1943   ", "3.50", "50%", "(1)", "Jan 43",
                         "2026-01-05", "  12"};
  SavedGameWriter w;
  int index = 1;
  for (const char* name : names) {
    w.setUnit(1, index, {name, 1 + index % 13, 1, index, 0, 10 * index, 5 * index});
    w.setLeader(2, index, {name, 1 + index % 10, index, index, index, index, index});
    ++index;
  }
  return w;
}

SavedGameWriter awkwardNames() {
  SavedGameWriter w;
  w.setUnit(1, 1, {"Pz IVG", 1, 1, 0, 0, 65, 62});
  w.setUnit(1, 2, {"Smith, J.", 12, 2, 7, 3, 10, 20});
  w.setUnit(1, 3, {"\"Tiger\" 131", 9, 3, 12, 99, 0, 0});
  w.setUnit(1, 4, {"Line\r\nbreak", 6, 4, 1, 100});
  w.setUnit(1, 5, {"\x01\x02\x1b[2J\x7f\x1f", 7, 5});
  w.setUnit(1, 6, {"K\201belwagen \xdb\xff", 8, 6});
  w.setUnit(1, 7, {"Trailing   ", 10, 7, 9});
  w.setUnit(1, 8, {"ABCDEFGHIJKLMNO", 11, 8, 10});
  w.setUnit(1, 9, {"Not listed", 0});
  w.setUnit(1, 10, {"Nor this", 14});
  w.setUnitNameField(1, 11, " blank first");
  w.setByte(SavedGameWriter::statusOffset(1, 11), 1);
  w.setUnit(1, 12, {"Big numbers", 13, 191, 255, 255, 255, 255});
  w.setUnit(1, 100, {"Last, \"one\"", 5, 26, 150, 1, 1, 1});
  w.setUnit(2, 1, {"Comma id", 1, 0, 5});  // letter code 44, the comma
  w.setUnit(2, 2, {"A99", 2, 21, 99});
  w.setUnit(2, 3, {"Code 255 id", 3, 211, 100});
  w.setLeader(1, 1, {"Kessler", 7, 51, 77, 62, 62, 4});
  w.setLeader(1, 2, {"O'Neil, \"Red\"", 10, 255, 255, 255, 255, 255, 9});
  w.setLeader(1, 3, {"No rank", 0, 1, 1, 1, 1, 1});
  w.setLeader(1, 4, {"Rank eleven", 11, 1, 1, 1, 1, 1});
  w.setLeader(1, 5, {"\xe1\x82\xf4\x9b", 1});
  w.setLeader(1, 6, {"Tab\there\r", 2, 0, 0, 0, 0, 0, 7});
  w.setLeader(1, 100, {"Trailing  ", 4, 1, 2, 3, 4, 5});
  w.setLeader(2, 1, {"Orlov", 3, 9, 8, 7, 6, 5});
  w.setLeader(2, 99, {",,,", 5, 100, 10, 1, 0, 99});
  return w;
}

}  // namespace km::test
