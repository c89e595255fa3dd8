// The list screen: header, twenty slot rows a page, the cursor row, the key bar.
#pragma once

#include "shell/program.h"

namespace km {

// Brings currentPage back into 1..10 (moving both slots with it), then writes
// the header and every slot row of the page, plain.
void drawListPage(Program& program);
// Undoes a step of the cursor off the page; otherwise redraws previousSlot
// plain and cursorSlot highlighted.
void moveCursor(Program& program);
// Rows 24 and 25.
void drawKeyBar(Program& program);

}  // namespace km
