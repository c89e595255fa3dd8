// An after-action report to post: the comparison of two saved games or a
// campaign's history as GitHub-flavoured Markdown, for a player to paste
// into a forum post or a chat. A heading, the two games or the snapshots,
// then for each side a table of the units and one of the leaders that
// changed (the losses first: gone, knocked out or abandoned), and the
// side's totals. UTF-8, lines ended by LF.
//
// Names and titles come from other players' saved games: every character
// Markdown or the HTML a renderer makes could read as markup is escaped, so
// that a hostile name renders as its own text and breaks no table.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "outputs/compare/comparison.h"
#include "outputs/history/history_battles.h"

namespace km {

// UTF-8 text as a Markdown document shows it, as itself: control
// characters and bytes that are no UTF-8 as \xNN (shownText), every ASCII
// punctuation character that Markdown, its tables, its links or HTML read
// as markup backslash-escaped (| * _ ` [ ] < > & # ~ and the rest), and a
// zero-width space after each @, so that no address is linked.
std::string markdownText(std::string_view text);

void writeComparisonMarkdown(std::ostream& out, const std::string& editionLabel, const ComparedGame& before,
                             const ComparedGame& after, const GameComparison& comparison);

// oneSlot as the other history writers take it (history_data.h). A history
// of several battles has a section for each ("### Battle 2 of 3: slot 7,
// snapshots 6 to 8: title"), its sides a level below.
void writeHistoryMarkdown(std::ostream& out, const std::string& editionLabel, std::optional<int> oneSlot,
                          HistoryBattles& battles);

}  // namespace km
