// The list screen: the header, the slot rows of a page, the cursor row and
// the two-row key bar.
#include "shell/list_screen.h"

#include <algorithm>
#include <string>

#include "runtime/text/values.h"

namespace km {

namespace {

constexpr int slotsPerPage = 20;
constexpr int lastPage = 10;

int rowOfSlot(const Navigation& navigation, int slot) {
  return slot - slotsPerPage * navigation.currentPage + 21;
}

// Number, separator and title in their colours, then the dots that fill the
// title column; the dots are light grey on black on the cursor row as well.
void drawSlotRow(Console& console, const Catalogue& catalogue, const Navigation& navigation, int slot,
                 bool highlighted) {
  const std::string& title = catalogue.slotTitles[slot];
  console.setCursor(rowOfSlot(navigation, slot), 3);
  if (highlighted)
    console.setTextColour(4, 15);
  else
    console.setTextColour(14, 0);
  console.writeNumber(slot);
  console.writeText(": ");
  if (!highlighted) console.setTextColour(2, 0);
  console.writeText(title);
  // The dots wrap where the row ends: a title whose control codes moved the
  // cursor lets them run on rather than start a fresh row.
  console.setTextColour(7, 0);
  console.writeWrapping(std::string(static_cast<size_t>(std::max(titleWidth - textLength(title), 0)), '.'));
}

}  // namespace

void drawListPage(Console& console, const Catalogue& catalogue, Navigation& navigation) {
  bool email = catalogue.isEmailEdition();
  if (!email && navigation.currentPage < 1) {
    navigation.cursorSlot += slotsPerPage;
    navigation.previousSlot += slotsPerPage;
    navigation.currentPage = 1;
  }
  if (!email && navigation.currentPage > lastPage) {
    navigation.cursorSlot -= slotsPerPage;
    navigation.previousSlot -= slotsPerPage;
    navigation.currentPage = lastPage;
  }
  console.setTextColour(14, 13);
  console.setCursor(1, 1);
  console.writeText("   no.     title" + blanks(64));
  int first = email ? 1 : slotsPerPage * navigation.currentPage - 19;
  int last = email ? 2 : slotsPerPage * navigation.currentPage;
  for (int slot = first; slot <= last; ++slot) drawSlotRow(console, catalogue, navigation, slot, false);
}

void moveCursor(Console& console, const Catalogue& catalogue, Navigation& navigation) {
  int rowsPerPage = catalogue.isEmailEdition() ? 2 : slotsPerPage;
  int firstOnPage = slotsPerPage * (navigation.currentPage - 1) + 1;
  if (navigation.cursorSlot < firstOnPage) {
    navigation.cursorSlot += 1;
    return;
  }
  if (navigation.cursorSlot > firstOnPage - 1 + rowsPerPage) {
    navigation.cursorSlot -= 1;
    return;
  }
  drawSlotRow(console, catalogue, navigation, navigation.previousSlot, false);
  drawSlotRow(console, catalogue, navigation, navigation.cursorSlot, true);
}

void drawKeyBar(Console& console, const Edition& edition) {
  console.setCursor(24, 1);
  console.setTextColour(15, 13);
  console.writeText("      Kestrelmark v");
  console.writeText(edition.versionText);
  console.setTextColour(14, 13);
  console.writeText("  for Steel Panthers (TM)");
  console.setTextColour(15, 13);
  console.writeText(blanks(21));

  struct Piece {
    const char* text;
    int foreground;
  };
  static constexpr Piece legend[] = {
      {" PgUp", 10},   {" PgDn", 10},   {" Up", 10},         {" Dn", 10},   {"  F1", 10},
      {"_Help", 12},   {"  V", 10},     {"_View units", 12}, {"  C", 10},   {"_View cmdrs", 12},
      {"  Enter", 10}, {"_Report", 12}, {"  ESC", 10},       {"_Quit", 12},
  };
  console.setCursor(25, 1);
  for (const Piece& piece : legend) {
    console.setTextColour(piece.foreground, 0);
    console.writeText(piece.text);
  }
}

}  // namespace km
