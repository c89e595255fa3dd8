// The comparison's text: fixed columns for the change, the name and the id,
// then the changed fields as phrases, wrapped onto indented lines.
#include "outputs/compare/comparison_text.h"

#include <algorithm>
#include <optional>

#include "outputs/compare/entry_matching.h"
#include "outputs/compare/entry_phrases.h"
#include "savedgame/entry_fields.h"
#include "runtime/screen/cp437.h"
#include "runtime/text/shown_text.h"
#include "runtime/text/values.h"

namespace km {

namespace {

constexpr int changeColumns = 8;  // "changed" and a blank ("unchanged" is never listed)
constexpr int nameColumns = 15;
constexpr int idColumns = 4;
// " changed Pz IVG          A0   ": where the phrases start.
constexpr int phraseIndent = 1 + changeColumns + nameColumns + 1 + idColumns + 1;

// A UTF-8 path as the terminal may show it, at most `columns` wide (cut at
// its start, "..." in place of what is cut): control characters, bytes that
// are no UTF-8 become '?'; without utf8, every character beyond ASCII is
// its ASCII look-alike.
std::string shownPath(const std::string& path, bool utf8, int columns) {
  std::vector<std::string> characters = shownColumns(path, utf8, UnsafeShown::questionMark);
  std::size_t first = 0;
  std::string shown;
  if (characters.size() > static_cast<std::size_t>(columns)) {
    first = characters.size() - static_cast<std::size_t>(columns - 3);
    shown = "...";
  }
  for (std::size_t i = first; i < characters.size(); ++i) shown += characters[i];
  return shown;
}

class TextWriter {
 public:
  TextWriter(std::ostream& out, bool utf8) : out_(out), utf8_(utf8) {}

  void heading(const std::string& editionLabel, const ComparedGame& before, const ComparedGame& after) {
    out_ << "Comparison of two saved games, " << editionLabel << " edition\n";
    game("before: ", before);
    game("after:  ", after);
  }

  void side(const SideComparison& side) {
    out_ << "\n";
    totals(side);
    entries("Units", side.units);
    entries("Leaders", side.leaders);
  }

 private:
  void game(const char* label, const ComparedGame& game) {
    std::string line = label;
    if (!game.slot) {
      out_ << line << "file " << shownPath(game.file, utf8_, comparisonTextWidth - 13) << "\n";
      return;
    }
    line += game.snapshot ? "snapshot " + shownText(*game.snapshot)
                          : "slot " + std::to_string(*game.slot) + ", " + game.file;
    if (game.title && !game.title->empty()) line += ", \"" + cp437TextShown(*game.title, utf8_) + "\"";
    out_ << line << "\n";
  }

  void totals(const SideComparison& side) {
    out_ << padded("Side " + std::to_string(side.side), 15) << rightAligned("before", 7)
         << rightAligned("after", 7) << rightAligned("unchanged", 11) << rightAligned("changed", 9)
         << rightAligned("gone", 6) << rightAligned("new", 5) << "  total change\n";
    tally("  units", side.unitTally, "experience " + signedNumber(side.experienceGained));
    tally("  leaders", side.leaderTally, "kills " + signedNumber(side.killsGained));
  }

  void tally(const char* label, const EntryTally& tally, const std::string& total) {
    out_ << padded(label, 15) << number(tally.before, 7) << number(tally.after, 7)
         << number(tally.unchanged, 11) << number(tally.changed, 9) << number(tally.gone, 6)
         << number(tally.added, 5) << "  " << total << "\n";
  }

  template <typename Entry>
  void entries(const char* title, const std::vector<ComparedEntry<Entry>>& list) {
    bool any = std::any_of(list.begin(), list.end(), [](const ComparedEntry<Entry>& entry) {
      return entry.change != EntryChange::unchanged;
    });
    out_ << title << (any ? ":\n" : ": none changed, gone or new\n");
    for (const ComparedEntry<Entry>& entry : list)
      if (entry.change != EntryChange::unchanged)
        wrapped(entryStart(entry), entryPhrases(entry, cp437TextShown, utf8_));
  }

  std::string entryStart(const ComparedUnit& unit) const {
    return " " + padded(changeWord(unit.change), changeColumns) +
           cp437TextShownPadded(unit.either().name, nameColumns, utf8_) + " " +
           cp437TextShownPadded(unitIdBytes(unit.either().fields), idColumns, utf8_) + " ";
  }

  std::string entryStart(const ComparedLeader& leader) const {
    return " " + padded(changeWord(leader.change), changeColumns) +
           cp437TextShownPadded(leader.either().name, nameColumns, utf8_) + blanks(1 + idColumns + 1);
  }

  // The phrases after start, ", " between them, a phrase that would pass
  // the last column starting the next line at the indent. Every phrase is
  // far narrower than the room after the indent; only the id phrase has
  // characters of more than one byte, and they are one column each.
  void wrapped(const std::string& start, const std::vector<std::string>& phrases) {
    std::string line = start;
    int column = phraseIndent;
    for (std::size_t i = 0; i < phrases.size(); ++i) {
      bool last = i + 1 == phrases.size();
      std::string piece = phrases[i] + (last ? "" : ",");
      int width = columnsOf(piece);
      if (column > phraseIndent && column + 1 + width > comparisonTextWidth) {
        out_ << line << "\n";
        line = blanks(phraseIndent);
        column = phraseIndent;
      } else if (column > phraseIndent) {
        line += " ";
        ++column;
      }
      line += piece;
      column += width;
    }
    out_ << line << "\n";
  }

  // Columns of a phrase: UTF-8 characters, each one column.
  static int columnsOf(const std::string& text) {
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  }

  static std::string padded(const std::string& text, int columns) {
    return text + blanks(std::max(0, columns - static_cast<int>(text.size())));
  }

  static std::string rightAligned(const std::string& text, int columns) {
    return blanks(std::max(0, columns - static_cast<int>(text.size()))) + text;
  }

  static std::string number(int value, int columns) { return rightAligned(std::to_string(value), columns); }

  std::ostream& out_;
  bool utf8_;
};

}  // namespace

void writeComparisonText(std::ostream& out, const std::string& editionLabel, const ComparedGame& before,
                         const ComparedGame& after, const GameComparison& comparison, bool utf8) {
  TextWriter writer(out, utf8);
  writer.heading(editionLabel, before, after);
  for (const SideComparison& side : comparison) writer.side(side);
}

}  // namespace km
