// The history's text: a column a snapshot, right-aligned, after the name.
#include "outputs/history/history_text.h"

#include <algorithm>

#include "savedgame/entry_words.h"
#include "runtime/screen/cp437.h"
#include "runtime/text/shown_text.h"
#include "runtime/text/values.h"

namespace km {

namespace {

constexpr int nameColumns = 15;
constexpr int idColumns = 4;
// "  Pz IVG          A0  " then the cells, "  Change", "  -KO- gone".
// A unit's cell is 4 columns, or wider where the snapshot numbers of the
// heading are (1000 and on), so that a blank stays between them.
constexpr int unitLead = 2 + nameColumns + 1 + idColumns;
constexpr int unitCell = 4;
constexpr int unitTail = 8 + 11;
// "  Kessler         " then cells " MAJ  12", "  Change", "  gone".
constexpr int leaderLead = 2 + nameColumns + 1;
constexpr int leaderCell = 8;
constexpr int leaderTail = 8 + 6;

std::string rightAligned(const std::string& text, int columns) {
  return blanks(std::max(0, columns - static_cast<int>(text.size()))) + text;
}

// A title as the journal keeps it (UTF-8, from outside: another program
// may have written it) made safe for a terminal and cut to `columns`
// characters; without utf8, every character beyond ASCII is its ASCII
// look-alike.
std::string shownTitle(const std::string& title, int columns, bool utf8) {
  std::vector<std::string> characters = shownColumns(title, utf8, UnsafeShown::escaped);
  std::string shown;
  for (size_t i = 0; i < characters.size() && static_cast<int>(i) < columns; ++i) shown += characters[i];
  return shown;
}

// The snapshots a table has columns for: the most recent that fit.
struct Window {
  size_t first;
  size_t count;
};

Window windowFor(size_t snapshots, int lead, int cell, int tail) {
  size_t fit = static_cast<size_t>((historyTextWidth - lead - tail) / cell);
  size_t count = std::min(snapshots, fit);
  return {snapshots - count, count};
}

// "experience in snapshots 1 to 4", "... 5 to 13 (the last 9 of 13)".
std::string windowWords(const Window& window, size_t snapshots) {
  std::string words = window.count == 1 ? "snapshot " + std::to_string(window.first + 1)
                                        : "snapshots " + std::to_string(window.first + 1) + " to " +
                                              std::to_string(window.first + window.count);
  if (window.count < snapshots)
    words += " (the last " + std::to_string(window.count) + " of " + std::to_string(snapshots) + ")";
  return words;
}

std::string cellHeadings(const Window& window, int cell) {
  std::string line;
  for (size_t s = window.first; s < window.first + window.count; ++s)
    line += rightAligned(std::to_string(s + 1), cell);
  return line;
}

void writeUnits(std::ostream& out, const CampaignHistory& history, int side, bool utf8) {
  const size_t snapshots = history.snapshots.size();
  const int cell = std::max(unitCell, static_cast<int>(std::to_string(snapshots).size()) + 1);
  Window window = windowFor(snapshots, unitLead, cell, unitTail);
  out << "Side " << side << " units: experience in " << windowWords(window, snapshots) << "\n";
  const std::vector<EntryHistory>& units = history.sides[side - 1].units;
  if (units.empty()) {
    out << "  (none)\n";
    return;
  }
  out << "  " << cp437TextShownPadded("Unit", nameColumns, false) << " "
      << cp437TextShownPadded("Id", idColumns, false) << cellHeadings(window, cell) << "  Change  End\n";
  for (const EntryHistory& entry : units) {
    const ListedUnit& first = history.unit(side, entry, entry.first());
    const ListedUnit& last = history.unit(side, entry, entry.last());
    std::string id = unitIdBytes(last.fields);
    std::string line = "  " + cp437TextShownPadded(first.name, nameColumns, utf8) + " " +
                       cp437TextShownPadded(id, idColumns, utf8);
    for (size_t s = window.first; s < window.first + window.count; ++s)
      line += rightAligned(
          entry.places[s] ? std::to_string(history.unit(side, entry, s).fields.experience) : ".", cell);
    line += rightAligned(signedNumber(last.fields.experience - first.fields.experience), 8);
    line += "  " + statusText(last.fields.status);
    if (entry.last() + 1 < snapshots) line += " gone";
    out << line << "\n";
  }
}

void writeLeaders(std::ostream& out, const CampaignHistory& history, int side, bool utf8) {
  const size_t snapshots = history.snapshots.size();
  Window window = windowFor(snapshots, leaderLead, leaderCell, leaderTail);
  out << "Side " << side << " leaders: rank and kills in " << windowWords(window, snapshots) << "\n";
  const std::vector<EntryHistory>& leaders = history.sides[side - 1].leaders;
  if (leaders.empty()) {
    out << "  (none)\n";
    return;
  }
  out << "  " << cp437TextShownPadded("Leader", nameColumns, false) << " " << cellHeadings(window, leaderCell)
      << "  Change\n";
  for (const EntryHistory& entry : leaders) {
    const ListedLeader& first = history.leader(side, entry, entry.first());
    const ListedLeader& last = history.leader(side, entry, entry.last());
    std::string line = "  " + cp437TextShownPadded(first.name, nameColumns, utf8) + " ";
    for (size_t s = window.first; s < window.first + window.count; ++s) {
      if (!entry.places[s]) {
        line += rightAligned(".", leaderCell);
        continue;
      }
      const LeaderRecord& f = history.leader(side, entry, s).fields;
      line += " " + rankText(f.rank) + rightAligned(std::to_string(f.kills), 4);
    }
    line += rightAligned(signedNumber(last.fields.kills - first.fields.kills), 8);
    if (entry.last() + 1 < snapshots) line += "  gone";
    out << line << "\n";
  }
}

}  // namespace

std::string slotsWords(std::vector<int> slots) {
  std::sort(slots.begin(), slots.end());
  std::string words;
  for (size_t i = 0; i < slots.size();) {
    size_t run = i;
    while (run + 1 < slots.size() && slots[run + 1] == slots[run] + 1) ++run;
    if (!words.empty()) words += ", ";
    words += std::to_string(slots[i]);
    if (run > i) words += "-" + std::to_string(slots[run]);
    i = run + 1;
  }
  return words;
}

void writeHistoryText(std::ostream& out, const std::string& editionLabel, std::optional<int> oneSlot,
                      const CampaignHistory& history, bool utf8) {
  const size_t snapshots = history.snapshots.size();
  const std::vector<int> slots = history.slots();
  std::string subject = oneSlot             ? "slot " + std::to_string(*oneSlot)
                        : slots.size() == 1 ? "slot " + slotsWords(slots)
                                            : "slots " + slotsWords(slots);
  out << "Campaign history of " << subject << " (" << editionLabel << "), " << snapshots
      << (snapshots == 1 ? " snapshot" : " snapshots") << "\n";
  for (size_t s = 0; s < snapshots; ++s) {
    const HistorySnapshot& snapshot = history.snapshots[s];
    std::string line = rightAligned(std::to_string(s + 1), 4) + "  ";
    if (!oneSlot) line += "slot " + rightAligned(std::to_string(snapshot.slot), 3) + "  ";
    line += snapshot.recorded + "  ";
    out << line << shownTitle(snapshot.title, historyTextWidth - static_cast<int>(line.size()), utf8) << "\n";
  }
  for (int side = 1; side <= 2; ++side) {
    out << "\n";
    writeUnits(out, history, side, utf8);
    writeLeaders(out, history, side, utf8);
  }
}

}  // namespace km
