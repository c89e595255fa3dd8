// A snapshot's saved game read for its entries, as the history and
// --compare tell them.
#pragma once

#include "journal/journal.h"
#include "savedgame/listed_entries.h"

namespace km {

// A snapshot's entries, read from the saved game it keeps: a RuntimeError
// when that saved game would stop the report (cut short) or cannot be read.
// The history passes over such a snapshot, its number kept.
ListedEntries snapshotEntries(const Journal& journal, const JournalEntry& entry);

}  // namespace km
