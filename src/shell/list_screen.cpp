// The list screen: the header, the slot rows of a page, the cursor row and
// the two-row key bar.
#include "shell/list_screen.h"

#include "runtime/text/values.h"

namespace km {

namespace {

constexpr int slotsPerPage = 20;
constexpr int lastPage = 10;

int rowOfSlot(const Program& program, int slot) {
  return slot - slotsPerPage * program.currentPage + 21;
}

// Number, separator and title in their colours, then the dots that fill the
// title column; the dots are light grey on black on the cursor row as well.
void drawSlotRow(Program& program, int slot, bool highlighted) {
  Console& console = program.console;
  const std::string& title = program.slotTitles[slot];
  console.setCursor(rowOfSlot(program, slot), 3);
  if (highlighted) console.setTextColour(4, 15);
  else console.setTextColour(14, 0);
  console.writeNumber(slot);
  console.writeText(": ");
  if (!highlighted) console.setTextColour(2, 0);
  console.writeText(title);
  // One dot written for each position: a title whose control codes moved
  // the cursor lets the dots wrap rather than start a fresh row.
  console.setTextColour(7, 0);
  for (int position = textLength(title) + 1; position <= program.titleWidth; ++position)
    console.writeText(".");
}

}  // namespace

void drawListPage(Program& program) {
  bool email = program.isEmailEdition();
  if (!email && program.currentPage < 1) {
    program.cursorSlot += slotsPerPage;
    program.previousSlot += slotsPerPage;
    program.currentPage = 1;
  }
  if (!email && program.currentPage > lastPage) {
    program.cursorSlot -= slotsPerPage;
    program.previousSlot -= slotsPerPage;
    program.currentPage = lastPage;
  }
  Console& console = program.console;
  console.setTextColour(14, 13);
  console.setCursor(1, 1);
  console.writeText("   no.     title" + blanks(64));
  int first = email ? 1 : slotsPerPage * program.currentPage - 19;
  int last = email ? 2 : slotsPerPage * program.currentPage;
  for (int slot = first; slot <= last; ++slot) drawSlotRow(program, slot, false);
}

void moveCursor(Program& program) {
  int rowsPerPage = program.isEmailEdition() ? 2 : slotsPerPage;
  int firstOnPage = slotsPerPage * (program.currentPage - 1) + 1;
  if (program.cursorSlot < firstOnPage) {
    program.cursorSlot += 1;
    return;
  }
  if (program.cursorSlot > firstOnPage - 1 + rowsPerPage) {
    program.cursorSlot -= 1;
    return;
  }
  drawSlotRow(program, program.previousSlot, false);
  drawSlotRow(program, program.cursorSlot, true);
}

void drawKeyBar(Program& program) {
  Console& console = program.console;
  console.setCursor(24, 1);
  console.setTextColour(15, 13);
  console.writeText("      Kestrelmark v");
  console.writeText(program.edition.versionText);
  console.setTextColour(14, 13);
  console.writeText("  for Steel Panthers (TM)");
  console.setTextColour(15, 13);
  console.writeText(blanks(21));

  struct Piece {
    const char* text;
    int foreground;
  };
  static constexpr Piece legend[] = {
      {" PgUp", 10}, {" PgDn", 10},       {" Up", 10},     {" Dn", 10},
      {"  F1", 10},  {"_Help", 12},       {"  V", 10},     {"_View units", 12},
      {"  C", 10},   {"_View cmdrs", 12}, {"  Enter", 10}, {"_Report", 12},
      {"  ESC", 10}, {"_Quit", 12},
  };
  console.setCursor(25, 1);
  for (const Piece& piece : legend) {
    console.setTextColour(piece.foreground, 0);
    console.writeText(piece.text);
  }
}

}  // namespace km
