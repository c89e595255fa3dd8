// The scripted back end with a check each time the console presents its
// screen: the cursor must be on the screen. (A column past the end would
// still index a cell of the next row, so no bounds check would see it.)
#pragma once

#include <string>

#include "support/scripted_terminal.h"
#include "finding.h"

namespace km::fuzz {

class CheckingTerminal : public ScriptedTerminal {
 public:
  void present(const Screen& screen) override {
    require(screen.cursorRow >= 0 && screen.cursorRow < screenRows && screen.cursorColumn >= 0 &&
                screen.cursorColumn < screenColumns,
            "the cursor is off the screen at row " + std::to_string(screen.cursorRow + 1) + ", column " +
                std::to_string(screen.cursorColumn + 1));
    ScriptedTerminal::present(screen);
  }
};

}  // namespace km::fuzz
