// The comparison of two saved games as one JSON document (RFC 8259, UTF-8):
// {"edition": ..., "before": {"slot", "file", "title"}, "after": {...},
//  "sides": [{"side": 1, "units": [{"change", "name", "before", "after"}],
//  "leaders": [...]}, {"side": 2, ...}]}
// where "before" and "after" of an entry are its record as the report's
// JSON gives it, without the name, or null where the entry is new or gone.
// Of two games that do not continue each other (continuation.h),
// "continues": false and "note": the words that say so, before "sides".
#pragma once

#include <ostream>
#include <string>

#include "outputs/compare/comparison.h"

namespace km {

// The document on one line, ended by a newline. Texts from the saved games
// are their code page 437 characters in UTF-8; a path that is no UTF-8 has
// its stray bytes replaced (U+FFFD).
void writeComparisonJson(std::ostream& out, const std::string& editionName, const ComparedGame& before,
                         const ComparedGame& after, const GameComparison& comparison);

}  // namespace km
