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

std::string changeCell(EntryChange change, bool lost) {
  if (lost) return change == EntryChange::gone ? "**lost** (gone)" : "**lost**";
  return changeWord(change);
}

std::string tallyText(const EntryTally& tally) {
  return std::to_string(tally.before) + " before, " + std::to_string(tally.after) + " after (" +
         std::to_string(tally.unchanged) + " unchanged, " + std::to_string(tally.changed) + " changed, " +
         std::to_string(tally.gone) + " gone, " + std::to_string(tally.added) + " new)";
}

std::string gameText(const ComparedGame& game) {
  std::string text = game.slot ? "slot " + std::to_string(*game.slot) + ", " + markdownText(game.file)
                               : "file " + markdownText(game.file);
  if (game.title && !game.title->empty())
    text += ", \u201c" + markdownText(cp437TextUtf8(*game.title)) + "\u201d";
  return text;
}

void writeComparisonSide(std::ostream& out, const SideComparison& side) {
  out << "\n### Side " << side.side << "\n";
  auto unitLost = [](const ComparedUnit& unit) {
    return unit.change == EntryChange::gone ||
           (unit.change == EntryChange::changed && lostStatus(unit.after->fields.status) &&
            !lostStatus(unit.before->fields.status));
  };
  std::vector<std::vector<std::string>> units;
  for (const ComparedUnit* unit : reportOrder<ListedUnit>(side.units, unitLost))
    units.push_back({changeCell(unit->change, unitLost(*unit)), bytesText(unit->either().name, true),
                     bytesText(unitIdBytes(unit->either().fields), true),
                     joined(entryPhrases(*unit, bytesText, true))});
  writeTable(out, {"", "Unit", "Id", "What changed"}, "|---|---|---|---|", units);

  auto leaderLost = [](const ComparedLeader& leader) { return leader.change == EntryChange::gone; };
  std::vector<std::vector<std::string>> leaders;
  for (const ComparedLeader* leader : reportOrder<ListedLeader>(side.leaders, leaderLost))
    leaders.push_back({changeCell(leader->change, leaderLost(*leader)),
                       bytesText(leader->either().name, true),
                       joined(entryPhrases(*leader, bytesText, true))});
  writeTable(out, {"", "Leader", "What changed"}, "|---|---|---|", leaders);
  if (units.empty() && leaders.empty()) out << "\nNo unit or leader changed, gone or new.\n";

  out << "\n**Totals:** units " << tallyText(side.unitTally) << ", experience "
      << signedNumber(side.experienceGained) << "; leaders " << tallyText(side.leaderTally) << ", kills "
      << signedNumber(side.killsGained) << ".\n";
}

// --- The history. ---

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
  // first snapshot to the last: it changed, came later or left.
  struct UnitRow {
    bool lost;
    std::vector<std::string> cells;
  };
  std::vector<UnitRow> unitRows;
  int experience = 0, lost = 0;
  for (const EntryHistory& entry : histories.units) {
    const ListedUnit& first = history.unit(side, entry, entry.first());
    const ListedUnit& end = history.unit(side, entry, entry.last());
    const bool gone = history.gone(side, entry);
    const bool whole = !history.joined(side, entry) && !gone;
    if (whole && first.fields == end.fields) continue;
    const bool isLost = gone || lostStatus(end.fields.status);
    experience += end.fields.experience - first.fields.experience;
    lost += isLost;
    std::string ended = statusText(end.fields.status) + (gone ? ", gone" : "");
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
  int kills = 0;
  for (const EntryHistory& entry : histories.leaders) {
    const ListedLeader& first = history.leader(side, entry, entry.first());
    const ListedLeader& end = history.leader(side, entry, entry.last());
    const bool left = history.gone(side, entry);
    const bool whole = !history.joined(side, entry) && !left;
    if (whole && first.fields == end.fields) continue;
    kills += end.fields.kills - first.fields.kills;
    std::string rank = rankText(first.fields.rank);
    if (end.fields.rank != first.fields.rank) rank += " \u2192 " + rankText(end.fields.rank);
    (left ? gone : others)
        .push_back({left                          ? "**lost** (gone)"
                    : history.joined(side, entry) ? "new"
                                                  : "changed",
                    bytesText(first.name, true), snapshotSpan(history, entry), rank,
                    std::to_string(first.fields.kills) + " \u2192 " + std::to_string(end.fields.kills),
                    signedNumber(end.fields.kills - first.fields.kills)});
  }
  const size_t leadersGone = gone.size();
  gone.insert(gone.end(), others.begin(), others.end());
  writeTable(out, {"", "Leader", "Snapshots", "Rank", "Kills", "Change"}, "|---|---|---|---|--:|--:|", gone);
  if (units.empty() && gone.empty()) out << "\nNo unit or leader changed.\n";

  out << "\n**Totals:** " << histories.units.size() << " units over the campaign, " << unitRows.size()
      << " of them changed, " << lost << " lost, experience " << signedNumber(experience) << "; "
      << histories.leaders.size() << " leaders, " << leadersGone << " gone, kills " << signedNumber(kills)
      << ".\n";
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
  for (size_t b = 0; b < battleCount; ++b) {
    CampaignHistory history = battles.battle(b);
    if (history.snapshots.empty()) continue;
    if (battleCount > 1) {
      const std::vector<int> battleSlots = history.slots();
      out << "\n### Battle " << b + 1 << " of " << battleCount << ": "
          << (battleSlots.size() == 1 ? "slot " : "slots ") << slotsWords(battleSlots) << ", "
          << snapshotsWords(history);
      if (!history.snapshots.front().title.empty())
        out << ": " << markdownText(history.snapshots.front().title);
      out << "\n";
    }
    std::vector<std::vector<std::string>> snapshots;
    for (const HistorySnapshot& snapshot : history.snapshots) {
      std::vector<std::string> row{std::to_string(snapshot.number)};
      if (!oneSlot) row.push_back(std::to_string(snapshot.slot));
      // A time as the journal writes it needs no escape; anything else another program wrote there does.
      bool isTime = snapshot.recorded.find_first_not_of("0123456789-:TZ") == std::string::npos;
      row.push_back(isTime ? snapshot.recorded : markdownText(snapshot.recorded));
      row.push_back(markdownText(snapshot.title));
      snapshots.push_back(std::move(row));
    }
    if (oneSlot)
      writeTable(out, {"#", "Recorded", "Title"}, "|--:|---|---|", snapshots);
    else
      writeTable(out, {"#", "Slot", "Recorded", "Title"}, "|--:|--:|---|---|", snapshots);
    for (int side = 1; side <= 2; ++side)
      writeHistorySide(out, history, side, battleCount > 1 ? "####" : "###");
  }
}

}  // namespace km
