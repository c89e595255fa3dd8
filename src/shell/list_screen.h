// The list screen: header, twenty slot rows a page, the cursor row, the key bar.
#pragma once

#include "savedgame/slot_files.h"
#include "runtime/console/console.h"
#include "shell/catalogue.h"
#include "shell/navigation.h"

namespace km {

// The width of the title column, in characters: a title is at most this
// long, and its row is filled with dots up to it.
constexpr int titleWidth = slotTitleWidth;

// Brings currentPage back into 1..10 (moving both slots with it), then writes
// the header and every slot row of the page, plain.
void drawListPage(Console& console, const Catalogue& catalogue, Navigation& navigation);
// Undoes a step of the cursor off the page; otherwise redraws previousSlot
// plain and cursorSlot highlighted.
void moveCursor(Console& console, const Catalogue& catalogue, Navigation& navigation);
// Rows 24 and 25.
void drawKeyBar(Console& console, const Edition& edition);

}  // namespace km
