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

// A heading in lines of at most the width: its words, wrapped at a blank
// where they do not fit (a history or a battle over many slots), then, of
// a battle, ": " and its title where that fits, else the title whole on a
// line of its own (cut only where it is wider than that line); a line
// after the first is indented by two blanks.
void writeHeading(std::ostream& out, const std::string& words, const std::string& title, bool utf8) {
  const std::string indent = "  ";
  std::vector<std::string> lines{""};
  for (size_t at = 0; at < words.size();) {
    size_t end = std::min(words.find(' ', at), words.size());
    std::string word = words.substr(at, end - at);
    at = end + 1;
    std::string& line = lines.back();
    if (line.empty() || line.size() + 1 + word.size() <= historyTextWidth)
      line += (line.empty() ? "" : " ") + word;
    else
      lines.push_back(indent + word);
  }
  if (!title.empty()) {
    std::string& last = lines.back();
    const size_t titleColumns = shownColumns(title, utf8, UnsafeShown::escaped).size();
    if (last.size() + 2 + titleColumns <= historyTextWidth) {
      last += ": " + shownTitle(title, historyTextWidth, utf8);
    } else {
      last += ":";
      lines.push_back(indent + shownTitle(title, historyTextWidth - static_cast<int>(indent.size()), utf8));
    }
  }
  for (const std::string& line : lines) out << line << "\n";
}

// The snapshots a table has columns for: the most recent of a force's that
// fit, by their place in the battle.
struct Window {
  size_t first;
  size_t count;
};

// The snapshots of one of a side's forces, and what its tables say of it.
struct Force {
  size_t first;
  size_t last;
};

Window windowFor(const Force& force, int lead, int cell, int tail) {
  size_t fit = static_cast<size_t>((historyTextWidth - lead - tail) / cell);
  size_t count = std::min(force.last - force.first + 1, fit);
  return {force.last + 1 - count, count};
}

// "experience in snapshots 1 to 4", "... 5 to 13 (the last 9 of 13)".
std::string windowWords(const CampaignHistory& history, const Window& window, const Force& force) {
  auto number = [&](size_t s) { return std::to_string(history.snapshots[s].number); };
  std::string words = window.count == 1 ? "snapshot " + number(window.first)
                                        : "snapshots " + number(window.first) + " to " +
                                              number(window.first + window.count - 1);
  size_t snapshots = force.last - force.first + 1;
  if (window.count < snapshots)
    words += " (the last " + std::to_string(window.count) + " of " + std::to_string(snapshots) + ")";
  return words;
}

std::string cellHeadings(const CampaignHistory& history, const Window& window, int cell) {
  std::string line;
  for (size_t s = window.first; s < window.first + window.count; ++s)
    line += rightAligned(std::to_string(history.snapshots[s].number), cell);
  return line;
}

bool startsIn(const EntryHistory& entry, const Force& force) {
  return entry.first() >= force.first && entry.first() <= force.last;
}

void writeUnits(std::ostream& out, const CampaignHistory& history, int side, const Force& force, bool utf8) {
  const int cell =
      std::max(unitCell, static_cast<int>(std::to_string(history.snapshots.back().number).size()) + 1);
  Window window = windowFor(force, unitLead, cell, unitTail);
  out << "Side " << side << " units: experience in " << windowWords(history, window, force) << "\n";
  const std::vector<EntryHistory>& units = history.sides[side - 1].units;
  if (std::none_of(units.begin(), units.end(), [&](const EntryHistory& e) { return startsIn(e, force); })) {
    out << "  (none)\n";
    return;
  }
  out << "  " << cp437TextShownPadded("Unit", nameColumns, false) << " "
      << cp437TextShownPadded("Id", idColumns, false) << cellHeadings(history, window, cell)
      << "  Change  End\n";
  for (const EntryHistory& entry : units) {
    if (!startsIn(entry, force)) continue;
    const ListedUnit& first = history.unit(side, entry, entry.first());
    const ListedUnit& last = history.unit(side, entry, entry.last());
    std::string id = unitIdBytes(last.fields);
    std::string line = "  " + cp437TextShownPadded(first.name, nameColumns, utf8) + " " +
                       cp437TextShownPadded(id, idColumns, utf8);
    for (size_t s = window.first; s < window.first + window.count; ++s)
      line += rightAligned(
          entry.isIn(s) ? std::to_string(history.unit(side, entry, s).fields.experience) : ".", cell);
    line += rightAligned(signedNumber(last.fields.experience - first.fields.experience), 8);
    line += "  " + statusText(last.fields.status);
    if (history.gone(side, entry)) line += " gone";
    out << line << "\n";
  }
}

void writeLeaders(std::ostream& out, const CampaignHistory& history, int side, const Force& force,
                  bool utf8) {
  Window window = windowFor(force, leaderLead, leaderCell, leaderTail);
  out << "Side " << side << " leaders: rank and kills in " << windowWords(history, window, force) << "\n";
  const std::vector<EntryHistory>& leaders = history.sides[side - 1].leaders;
  if (std::none_of(leaders.begin(), leaders.end(),
                   [&](const EntryHistory& e) { return startsIn(e, force); })) {
    out << "  (none)\n";
    return;
  }
  out << "  " << cp437TextShownPadded("Leader", nameColumns, false) << " "
      << cellHeadings(history, window, leaderCell) << "  Change\n";
  for (const EntryHistory& entry : leaders) {
    if (!startsIn(entry, force)) continue;
    const ListedLeader& first = history.leader(side, entry, entry.first());
    const ListedLeader& last = history.leader(side, entry, entry.last());
    std::string line = "  " + cp437TextShownPadded(first.name, nameColumns, utf8) + " ";
    for (size_t s = window.first; s < window.first + window.count; ++s) {
      if (!entry.isIn(s)) {
        line += rightAligned(".", leaderCell);
        continue;
      }
      const LeaderRecord& f = history.leader(side, entry, s).fields;
      line += " " + rankText(f.rank) + rightAligned(std::to_string(f.kills), 4);
    }
    line += rightAligned(signedNumber(last.fields.kills - first.fields.kills), 8);
    if (history.gone(side, entry)) line += "  gone";
    out << line << "\n";
  }
}

// A battle's snapshots, then each side's tables, a pair for each force.
void writeBattle(std::ostream& out, std::optional<int> oneSlot, const CampaignHistory& history, bool utf8) {
  for (const HistorySnapshot& snapshot : history.snapshots) {
    std::string line = rightAligned(std::to_string(snapshot.number), 4) + "  ";
    if (!oneSlot) line += "slot " + rightAligned(std::to_string(snapshot.slot), 3) + "  ";
    line += snapshot.recorded + "  ";
    out << line << shownTitle(snapshot.title, historyTextWidth - static_cast<int>(line.size()), utf8) << "\n";
  }
  for (int side = 1; side <= 2; ++side) {
    const std::vector<size_t>& starts = history.sides[side - 1].forceStarts;
    for (size_t f = 0; f < starts.size(); ++f) {
      Force force{starts[f], history.forceEnd(side, starts[f])};
      out << "\n";
      if (starts.size() > 1) {
        out << "Side " << side << ": force " << f + 1 << " of " << starts.size();
        if (f > 0) out << ", new in snapshot " << history.snapshots[force.first].number;
        out << "\n";
      }
      writeUnits(out, history, side, force, utf8);
      writeLeaders(out, history, side, force, utf8);
    }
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

std::string snapshotsWords(const CampaignHistory& history) {
  const std::vector<HistorySnapshot>& snapshots = history.snapshots;
  const std::string first = std::to_string(snapshots.front().number);
  const std::string last = std::to_string(snapshots.back().number);
  if (snapshots.size() == 1) return "snapshot " + first;
  if (snapshots.back().number - snapshots.front().number + 1 == snapshots.size())
    return "snapshots " + first + " to " + last;
  return std::to_string(snapshots.size()) + " snapshots from " + first + " to " + last;
}

std::string battleWords(size_t b, size_t count, const CampaignHistory& history) {
  const std::vector<int> slots = history.slots();
  return "Battle " + std::to_string(b + 1) + " of " + std::to_string(count) + ": " +
         (slots.size() == 1 ? "slot " : "slots ") + slotsWords(slots) + ", " + snapshotsWords(history);
}

void writeHistoryText(std::ostream& out, const std::string& editionLabel, std::optional<int> oneSlot,
                      HistoryBattles& battles, bool utf8) {
  const size_t snapshots = battles.snapshotCount();
  const std::vector<int> slots = battles.slots();
  std::string subject = oneSlot             ? "slot " + std::to_string(*oneSlot)
                        : slots.size() == 1 ? "slot " + slotsWords(slots)
                                            : "slots " + slotsWords(slots);
  const size_t count = battles.battleCount();
  std::string heading = "Campaign history of " + subject + " (" + editionLabel + "), " +
                        std::to_string(snapshots) + (snapshots == 1 ? " snapshot" : " snapshots");
  if (count > 1) heading += ", " + std::to_string(count) + " battles";
  writeHeading(out, heading, "", utf8);
  for (size_t b = 0; b < count; ++b) {
    CampaignHistory history = battles.battle(b);
    if (history.snapshots.empty()) continue;
    if (count > 1) {
      out << "\n";
      writeHeading(out, battleWords(b, count, history), history.snapshots.front().title, utf8);
    }
    writeBattle(out, oneSlot, history, utf8);
  }
}

}  // namespace km
