// The comparison of two saved games for reading in an 80-column terminal: a
// heading naming both games, then for each side a table of totals and the
// units and leaders that changed, are gone or are new, each with what
// changed. Unchanged entries are counted, not listed. No line is wider than
// 80 columns.
#pragma once

#include <ostream>
#include <string>

#include "outputs/compare/comparison.h"

namespace km {

constexpr int comparisonTextWidth = 80;

// Names, ids and titles are shown byte for byte as one column each: with
// utf8 as their code page 437 characters, otherwise as ASCII look-alikes; a
// path has its control characters (and, without utf8, everything beyond
// ASCII) shown as '?'. No byte of a saved game or a path reaches the
// terminal as a control character.
void writeComparisonText(std::ostream& out, const std::string& editionLabel, const ComparedGame& before,
                         const ComparedGame& after, const GameComparison& comparison, bool utf8);

}  // namespace km
