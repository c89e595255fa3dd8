// The after-action report in Markdown: tables of what changed, the losses
// first, every text from outside escaped.
#include "outputs/after_action_markdown.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

#include "outputs/compare/continuation.h"
#include "outputs/compare/entry_phrases.h"
#include "outputs/history/history_text.h"
#include "runtime/screen/cp437.h"
#include "runtime/text/shown_text.h"
#include "runtime/text/values.h"
#include "savedgame/entry_records.h"
#include "savedgame/entry_words.h"

namespace km {

namespace {

// The status codes of a unit lost in battle: abandoned, knocked out.
constexpr int abandoned = 9, knockedOut = 10;

// A history of more snapshots than this leads with its entries, its
// snapshot list after them, shortened.
constexpr size_t longHistory = 12;

bool lostStatus(int status) { return status == abandoned || status == knockedOut; }

// Saved-game bytes (a name, an id) as Markdown text: their code page 437
// characters, escaped.
std::string bytesText(const std::string& bytes, bool) { return markdownText(cp437TextUtf8(bytes)); }

std::string cells(const std::vector<std::string>& row) {
  std::string line = "|";
  for (const std::string& cell : row) line += " " + cell + " |";
  return line + "\n";
}

// A table: its heading, the alignment row, its rows; nothing without rows.
void writeTable(std::ostream& out, const std::vector<std::string>& heading, const std::string& alignment,
                const std::vector<std::vector<std::string>>& rows) {
  if (rows.empty()) return;
  out << "\n" << cells(heading) << alignment << "\n";
  for (const std::vector<std::string>& row : rows) out << cells(row);
}

// "1 unit", "13 units".
std::string counted(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string joined(const std::vector<std::string>& phrases) {
  std::string text;
  for (const std::string& phrase : phrases) text += (text.empty() ? "" : ", ") + phrase;
  return text;
}

// --- The comparison. ---

// Losses, then the other changes, then what is new; unchanged entries left
// out. Each group in the comparison's order.
template <typename Entry>
std::vector<const ComparedEntry<Entry>*> reportOrder(
    const std::vector<ComparedEntry<Entry>>& entries,
    const std::function<bool(const ComparedEntry<Entry>&)>& lost) {
  std::vector<const ComparedEntry<Entry>*> ordered;
  for (int pass = 0; pass < 3; ++pass)
    for (const ComparedEntry<Entry>& entry : entries) {
      if (entry.change == EntryChange::unchanged) continue;
      int group = lost(entry) ? 0 : entry.change == EntryChange::added ? 2 : 1;
      if (group == pass) ordered.push_back(&entry);
    }
  return ordered;
}

// The status a unit was lost with in this battle (knocked out or
// abandoned in the later game, and not so in the earlier), as the page
// counts it; 0 for any other unit.
int lossInBattle(const ComparedUnit& unit) {
  if (!unit.after || !lostStatus(unit.after->fields.status)) return 0;
  if (unit.before && unit.before->fields.status == unit.after->fields.status) return 0;
  return unit.after->fields.status;
}

// A unit gone from the later game that the earlier already listed as lost:
// its loss was an earlier battle's.
bool goneLostBefore(const ComparedUnit& unit) {
  return unit.change == EntryChange::gone && lostStatus(unit.before->fields.status);
}

std::string lossWord(int status) { return status == knockedOut ? "knocked out" : "abandoned"; }

std::string unitChangeCell(const ComparedUnit& unit) {
  if (int loss = lossInBattle(unit)) return "**lost** (" + lossWord(loss) + ")";
  if (goneLostBefore(unit)) return "gone (" + lossWord(unit.before->fields.status) + " before)";
  if (unit.change == EntryChange::gone) return "**lost** (gone)";
  return changeWord(unit.change);
}

// "3 before, 3 after (0 unchanged, 1 changed, 1 knocked out, 0 abandoned,
// 1 gone, 1 new)": a unit lost in this battle is counted as such, not as
// changed, as the page counts it.
std::string tallyText(const EntryTally& tally, const std::vector<ComparedUnit>* units) {
  int knockedOutHere = 0, abandonedHere = 0, lostChanged = 0;
  if (units)
    for (const ComparedUnit& unit : *units) {
      int loss = lossInBattle(unit);
      (loss == knockedOut ? knockedOutHere : abandonedHere) += loss != 0;
      lostChanged += loss != 0 && unit.change == EntryChange::changed;
    }
  std::string text = std::to_string(tally.before) + " before, " + std::to_string(tally.after) + " after (" +
                     std::to_string(tally.unchanged) + " unchanged, " +
                     std::to_string(tally.changed - lostChanged) + " changed, ";
  if (units)
    text +=
        std::to_string(knockedOutHere) + " knocked out, " + std::to_string(abandonedHere) + " abandoned, ";
  return text + std::to_string(tally.gone) + " gone, " + std::to_string(tally.added) + " new)";
}

// A file compared by its path is named by its file name: the folders above
// it (a home folder's name among them) stay out of a post.
std::string fileName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

std::string gameText(const ComparedGame& game) {
  std::string text = game.snapshot ? "snapshot " + markdownText(*game.snapshot) + " of slot " +
                                         std::to_string(game.slot.value_or(0))
                     : game.slot ? "slot " + std::to_string(*game.slot) + ", " + markdownText(game.file)
                                 : "file " + markdownText(fileName(game.file));
  if (game.title && !game.title->empty())
    text += ", \u201c" + markdownText(cp437TextUtf8(*game.title)) + "\u201d";
  return text;
}

void writeComparisonSide(std::ostream& out, const SideComparison& side) {
  out << "\n### Side " << side.side << "\n";
  auto unitLost = [](const ComparedUnit& unit) {
    return lossInBattle(unit) != 0 || (unit.change == EntryChange::gone && !goneLostBefore(unit));
  };
  std::vector<std::vector<std::string>> units;
  for (const ComparedUnit* unit : reportOrder<ListedUnit>(side.units, unitLost))
    units.push_back({unitChangeCell(*unit), bytesText(unit->either().name, true),
                     bytesText(unitIdBytes(unit->either().fields), true),
                     joined(entryPhrases(*unit, bytesText, true))});
  writeTable(out, {"", "Unit", "Id", "What changed"}, "|---|---|---|---|", units);

  auto leaderLost = [](const ComparedLeader& leader) { return leader.change == EntryChange::gone; };
  std::vector<std::vector<std::string>> leaders;
  for (const ComparedLeader* leader : reportOrder<ListedLeader>(side.leaders, leaderLost))
    leaders.push_back({leaderLost(*leader) ? "**lost** (gone)" : changeWord(leader->change),
                       bytesText(leader->either().name, true),
                       joined(entryPhrases(*leader, bytesText, true))});
  writeTable(out, {"", "Leader", "What changed"}, "|---|---|---|", leaders);
  if (units.empty() && leaders.empty()) out << "\nNo unit or leader changed, gone or new.\n";

  out << "\n**Totals:** units " << tallyText(side.unitTally, &side.units) << ", experience "
      << signedNumber(side.experienceGained) << "; leaders " << tallyText(side.leaderTally, nullptr)
      << ", kills " << signedNumber(side.killsGained) << ".\n";
}

// --- The history. ---

// "1LT → CPT in #3": a leader's first rank and each change after it, with
// the snapshot it shows in.
std::string rankCourse(const CampaignHistory& history, int side, const EntryHistory& entry, int& promotions) {
  int rank = history.leader(side, entry, entry.first()).fields.rank;
  std::string course = rankText(rank);
  for (size_t s = entry.first() + 1; s <= entry.last(); ++s) {
    int now = history.leader(side, entry, s).fields.rank;
    if (now == rank) continue;
    promotions += now > rank;
    course += " \u2192 " + rankText(now) + " in #" + std::to_string(history.snapshots[s].number);
    rank = now;
  }
  return course;
}

// "1–4": the numbers of the first and last snapshot an entry is in.
std::string snapshotSpan(const CampaignHistory& history, const EntryHistory& entry) {
  return std::to_string(history.snapshots[entry.first()].number) + "\u2013" +
         std::to_string(history.snapshots[entry.last()].number);
}

// level: the heading's "###" (of one battle) or "####" (in a battle's
// section).
void writeHistorySide(std::ostream& out, const CampaignHistory& history, int side, const std::string& level) {
  out << "\n" << level << " Side " << side << "\n";
  const SideHistory& histories = history.sides[side - 1];
  if (histories.forceStarts.size() > 1) {
    out << "\nA new force in snapshot";
    for (size_t f = 1; f < histories.forceStarts.size(); ++f)
      out << (f == 1 ? (histories.forceStarts.size() > 2 ? "s " : " ") : ", ")
          << history.snapshots[histories.forceStarts[f]].number;
    out << ": each force's units and leaders are told from its first snapshot to its last.\n";
  }

  // A unit's history is told when it is not the same from its force's
  // first snapshot to the last (it changed, came later or left) or when it is
  // lost: knocked out or abandoned in its last snapshot, or gone. A unit
  // knocked out in every snapshot of its history is a loss all the same, as
  // the page counts it.
  struct UnitRow {
    bool lost;
    std::vector<std::string> cells;
  };
  std::vector<UnitRow> unitRows;
  int changed = 0, experience = 0, knockedOutAtEnd = 0, abandonedAtEnd = 0, goneOtherwise = 0;
  for (const EntryHistory& entry : histories.units) {
    const ListedUnit& first = history.unit(side, entry, entry.first());
    const ListedUnit& end = history.unit(side, entry, entry.last());
    const bool gone = history.gone(side, entry);
    const int endStatus = end.fields.status;
    const bool isLost = gone || lostStatus(endStatus);
    const bool same = !history.joined(side, entry) && !gone && first.fields == end.fields;
    if (same && !isLost) continue;
    changed += !same;
    knockedOutAtEnd += endStatus == knockedOut;
    abandonedAtEnd += endStatus == abandoned;
    goneOtherwise += gone && !lostStatus(endStatus);
    experience += end.fields.experience - first.fields.experience;
    std::string ended = statusText(endStatus) + (gone ? ", gone" : "");
    unitRows.push_back(
        {isLost,
         {isLost                        ? "**lost**"
          : history.joined(side, entry) ? "new"
                                        : "changed",
          bytesText(first.name, true), bytesText(unitIdBytes(end.fields), true), snapshotSpan(history, entry),
          std::to_string(first.fields.experience) + " \u2192 " + std::to_string(end.fields.experience),
          signedNumber(end.fields.experience - first.fields.experience), ended}});
  }
  std::stable_partition(unitRows.begin(), unitRows.end(), [](const UnitRow& row) { return row.lost; });
  std::vector<std::vector<std::string>> units;
  for (UnitRow& row : unitRows) units.push_back(std::move(row.cells));
  writeTable(out, {"", "Unit", "Id", "Snapshots", "Experience", "Change", "End"},
             "|---|---|---|---|--:|--:|---|", units);

  std::vector<std::vector<std::string>> gone, others;
  int kills = 0, promotions = 0;
  for (const EntryHistory& entry : histories.leaders) {
    const ListedLeader& first = history.leader(side, entry, entry.first());
    const ListedLeader& end = history.leader(side, entry, entry.last());
    const bool left = history.gone(side, entry);
    const bool whole = !history.joined(side, entry) && !left;
    if (whole && first.fields == end.fields) continue;
    kills += end.fields.kills - first.fields.kills;
    (left ? gone : others)
        .push_back({left                          ? "**lost** (gone)"
                    : history.joined(side, entry) ? "new"
                                                  : "changed",
                    bytesText(first.name, true), snapshotSpan(history, entry),
                    rankCourse(history, side, entry, promotions),
                    std::to_string(first.fields.kills) + " \u2192 " + std::to_string(end.fields.kills),
                    signedNumber(end.fields.kills - first.fields.kills)});
  }
  const size_t leadersGone = gone.size();
  gone.insert(gone.end(), others.begin(), others.end());
  writeTable(out, {"", "Leader", "Snapshots", "Rank", "Kills", "Change"}, "|---|---|---|---|--:|--:|", gone);
  if (units.empty() && gone.empty()) out << "\nNo unit or leader changed.\n";

  out << "\n**Totals:** " << counted(histories.units.size(), "unit", "units") << " over the campaign, "
      << changed << " of them changed, " << knockedOutAtEnd + abandonedAtEnd + goneOtherwise << " lost ("
      << knockedOutAtEnd << " knocked out, " << abandonedAtEnd << " abandoned, " << goneOtherwise
      << " gone), experience " << signedNumber(experience) << "; "
      << counted(histories.leaders.size(), "leader", "leaders") << ", " << leadersGone << " gone, kills "
      << signedNumber(kills) << ", " << counted(static_cast<size_t>(promotions), "promotion", "promotions")
      << ".\n";
}

// The snapshots, a row each; a long history's list (past a dozen) shortened
// to a row a run of snapshots of one slot and title.
void writeSnapshots(std::ostream& out, std::optional<int> oneSlot, const CampaignHistory& history) {
  const size_t count = history.snapshots.size();
  const bool runs = count > longHistory;
  // A time as the journal writes it needs no escape; anything else another program wrote there does.
  auto timeText = [](const std::string& recorded) {
    bool isTime = recorded.find_first_not_of("0123456789-:TZ") == std::string::npos;
    return isTime ? recorded : markdownText(recorded);
  };
  std::vector<std::vector<std::string>> rows;
  for (size_t s = 0; s < count;) {
    const HistorySnapshot& snapshot = history.snapshots[s];
    size_t end = s + 1;
    while (runs && end < count && history.snapshots[end].slot == snapshot.slot &&
           history.snapshots[end].title == snapshot.title)
      ++end;
    std::vector<std::string> row{std::to_string(snapshot.number)};
    if (end - s > 1) row[0] += "\u2013" + std::to_string(history.snapshots[end - 1].number);
    if (!oneSlot) row.push_back(std::to_string(snapshot.slot));
    row.push_back(timeText(snapshot.recorded));
    if (end - s > 1) row.back() += " \u2013 " + timeText(history.snapshots[end - 1].recorded);
    row.push_back(markdownText(snapshot.title));
    rows.push_back(std::move(row));
    s = end;
  }
  if (oneSlot)
    writeTable(out, {"#", "Recorded", "Title"}, "|--:|---|---|", rows);
  else
    writeTable(out, {"#", "Slot", "Recorded", "Title"}, "|--:|--:|---|---|", rows);
}

}  // namespace

std::string markdownText(std::string_view text) {
  // Characters that are never markup where a name or a title stands (in a
  // table cell or after a heading's or an item's first words, never at a
  // line's start) stay; every other ASCII punctuation character is
  // escaped, as CommonMark lets any be.
  constexpr std::string_view plain = " ,;?%'\"/=-";
  std::string safe = shownText(text);
  std::string shown;
  shown.reserve(safe.size() + safe.size() / 4);
  for (char c : safe) {
    auto byte = static_cast<unsigned char>(c);
    bool punctuation = byte > 0x20 && byte < 0x7F && !std::isalnum(byte);
    if (punctuation && plain.find(c) == std::string_view::npos) shown += '\\';
    shown += c;
    // No e-mail address for a renderer to link: GitHub's autolinking finds
    // addresses in the text after escapes and entities are read, so "\@"
    // and "&#64;" are linked as "@" is; only a character between stops it.
    if (c == '@') shown += "\u200b";
  }
  return shown;
}

void writeComparisonMarkdown(std::ostream& out, const std::string& editionLabel, const ComparedGame& before,
                             const ComparedGame& after, const GameComparison& comparison) {
  out << "## After-action report, " << editionLabel << " edition\n\n"
      << "- Before: " << gameText(before) << "\n"
      << "- After: " << gameText(after) << "\n";
  if (Continuation continuation = continuationOf(before.entries, after.entries); !continuation.continues())
    out << "\n**Note:** " << notContinuedWords(continuation) << ".\n";  // our own words: no markup
  for (const SideComparison& side : comparison) writeComparisonSide(out, side);
}

void writeHistoryMarkdown(std::ostream& out, const std::string& editionLabel, std::optional<int> oneSlot,
                          HistoryBattles& battles) {
  const size_t count = battles.snapshotCount();
  const size_t battleCount = battles.battleCount();
  const std::vector<int> slots = battles.slots();
  out << "## Campaign history of " << (oneSlot || slots.size() == 1 ? "slot " : "slots ")
      << (oneSlot ? std::to_string(*oneSlot) : slotsWords(slots)) << ", " << editionLabel << " edition, "
      << count << (count == 1 ? " snapshot" : " snapshots");
  if (battleCount > 1) out << ", " << battleCount << " battles";
  out << "\n";
  // Several battles: a section each, its parts a level below.
  const std::string level = battleCount > 1 ? "####" : "###";
  for (size_t b = 0; b < battleCount; ++b) {
    CampaignHistory history = battles.battle(b);
    const size_t snapshots = history.snapshots.size();
    if (snapshots == 0) continue;
    if (battleCount > 1) {
      out << "\n### " << battleWords(b, battleCount, history);
      if (!history.snapshots.front().title.empty())
        out << ": " << markdownText(history.snapshots.front().title);
      out << "\n";
    }
    // A long history leads with its units and leaders; its snapshots follow
    // them, as the key to their numbers.
    if (snapshots <= longHistory) writeSnapshots(out, oneSlot, history);
    for (int side = 1; side <= 2; ++side) writeHistorySide(out, history, side, level);
    if (snapshots > longHistory) {
      out << "\n" << level << " Snapshots\n";
      writeSnapshots(out, oneSlot, history);
    }
  }
}

}  // namespace km
