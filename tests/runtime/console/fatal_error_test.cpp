// The fatal-error report on the console.
#include "runtime/console/fatal_error.h"

#include <gtest/gtest.h>

#include "runtime/errors/runtime_error.h"
#include "support/scripted_terminal.h"

namespace km {
namespace {

TEST(FatalReport, ErrorNumberAndCounterAfterALineEndInLightGrey) {
  ScriptedTerminal terminal;
  Console console{terminal};
  console.setTextColour(14, 13);
  console.setCursor(5, 40);
  showFatalError(console, RuntimeError(53, 21, "SAVE001.CMT: gone"));
  EXPECT_EQ(console.screen().rowText(5).substr(0, 24), "Error 53  at pgm-ctr: 21");
  EXPECT_EQ(console.screen().rowText(5).substr(24, 2), "  ");
  EXPECT_EQ(console.screen().at(5, 0).attribute, 7);
  EXPECT_EQ(console.screen().cursorColumn, 25);
}

}  // namespace
}  // namespace km
