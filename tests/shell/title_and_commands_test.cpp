// Title, help and farewell screens and the command loop's dispatch, on the
// whole program with the scripted back end.
#include <gtest/gtest.h>

#include "runtime/terminal/keys.h"
#include "support/screen_text.h"
#include "support/session_harness.h"

namespace km::test {
namespace {

void expectTitleScreen(const SessionHarness& s, const std::string& label, const std::string& version) {
  const Screen& screen = s.console.screen();
  EXPECT_EQ(s.row(1), padded(std::string(24, ' ') + "     ASCII Panther roars...  "));
  EXPECT_EQ(attributeLetters(screen, 1), std::string(53, 'R') + std::string(27, '.'));
  EXPECT_EQ(attributeLetters(screen, 2).substr(0, 1), "R");
  EXPECT_LT(s.row(2).find_last_not_of(' '), 80u);
  // The picture (rows 3 to 10, yellow) and the grass (11 to 14, green):
  // every line of it ends at column 49 once its TABs are expanded.
  for (int r = 3; r <= 14; ++r) {
    EXPECT_EQ(attributeLetters(screen, r), std::string(49, r <= 10 ? 'y' : 'g') + std::string(31, '.'))
        << "row " << r;
    EXPECT_LT(s.row(r).find_last_not_of(' '), 49u) << "row " << r;
    EXPECT_GE(s.row(r).find_first_not_of(' '), 24u) << "row " << r;
  }
  EXPECT_EQ(s.row(15), padded("           Kestrelmark for Steel Panthers (TM)"));
  EXPECT_EQ(s.row(16), padded(std::string(28, ' ') + label + " version " + version));
  EXPECT_EQ(attributeLetters(screen, 16).substr(0, 28), std::string(28, 'G'));
}

TEST(HelpScreen, TitleWithThePromptAndTheDismissingKeyDiscarded) {
  SessionHarness s;
  s.terminal.press(keys::f1);
  s.terminal.checkpoint([&] {
    expectTitleScreen(s, "Savefile", "1.1v");
    EXPECT_EQ(s.row(17), padded(std::string(27, ' ') + "press ANY key to continue"));
    EXPECT_EQ(attributeLetters(s.console.screen(), 17),
              std::string(27, 'G') + std::string(25, 'W') + std::string(28, '.'));
    EXPECT_EQ(s.cursorRow(), 17);
    EXPECT_EQ(s.cursorColumn(), 53);
  });
  s.terminal.press(keys::escape);  // leaves the help screen, does not quit
  s.terminal.checkpoint([&] {
    EXPECT_EQ(s.row(1), "   no.     title" + std::string(64, ' '));
    EXPECT_EQ(s.row(17), padded("   16 : " + std::string(35, '.')));
    EXPECT_EQ(attributeLetters(s.console.screen(), 2).substr(2, 5), "ccccc");
  });
  for (const char* key : {"h", "q", "H", "Q"}) s.terminal.press(key);  // q and Q end a help pause
  s.terminal.press(keys::f1);
  s.terminal.press(keys::down);  // an extended key ends it too, and is not a move
  s.terminal.checkpoint([&] {
    EXPECT_EQ(s.program.navigation.cursorSlot, 1);
    EXPECT_EQ(s.row(1).substr(0, 6), "   no.");
  });
  ASSERT_FALSE(s.run());
}

TEST(Farewell, QuitKeysScrollTheListUpAboveTheFarewellLine) {
  for (const std::string& key : {keys::escape, std::string("q"), std::string("Q")}) {
    SessionHarness s;
    writeComment(s.folder, "SAVE001.CMT", "Arnhem");
    s.terminal.press(key);
    std::optional<SessionEnd> end = s.run();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, 0);
    EXPECT_EQ(s.row(1), padded("   1 : Arnhem" + std::string(29, '.')));
    EXPECT_EQ(s.row(23), padded("      Kestrelmark v1.1v  for Steel Panthers (TM)" + std::string(21, ' ')));
    EXPECT_EQ(s.row(24), std::string(80, ' '));
    EXPECT_EQ(s.row(25),
              std::string(20, ' ') + "........ thank you for using ........." + std::string(22, ' '));
    EXPECT_EQ(attributeLetters(s.console.screen(), 25), std::string(78, 'W') + "..");
    EXPECT_EQ(s.cursorRow(), 24);
    EXPECT_EQ(s.cursorColumn(), 1);
    EXPECT_EQ(s.console.attribute(), 7);
  }
}

TEST(Dispatch, ExtendedKeysAreNotTheLettersOfTheirScanCodes) {
  SessionHarness s;
  s.terminal.pressAll({keys::pageDown, keys::up, keys::extended('q'), keys::extended('\r'),
                       keys::extended('v'), keys::extended('c')});
  s.terminal.checkpoint([&] {
    EXPECT_EQ(s.program.navigation.currentPage, 2);
    EXPECT_EQ(s.program.navigation.cursorSlot, 21);
    EXPECT_EQ(s.row(1).substr(0, 6), "   no.");  // no help, no report, no quit
  });
  ASSERT_FALSE(s.run());
}

TEST(Dispatch, ReportKeysOnAnEmptySlotDoNothingVisible) {
  SessionHarness s;
  Screen before;
  s.terminal.checkpoint([&] { before = s.console.screen(); });
  s.terminal.pressAll({keys::enter, "c", "C", "v", "V"});
  s.terminal.checkpoint([&] {
    EXPECT_EQ(s.console.screen(), before);
    EXPECT_TRUE(s.folder.snapshot().empty());
  });
  ASSERT_FALSE(s.run());
}

TEST(Editions, EmailEditionHasTwoSlotsAndNoPaging) {
  SessionHarness s(emailEdition());
  writeComment(s.folder, "EMAIL1.CMT", "First");
  writeComment(s.folder, "EMAIL2.CMT", "Second");
  Screen before;
  s.terminal.checkpoint([&] {
    EXPECT_EQ(s.row(2).substr(0, 12), "   1 : First");
    EXPECT_EQ(s.row(3).substr(0, 13), "   2 : Second");
    for (int row = 4; row <= 21; ++row) EXPECT_EQ(s.row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(s.row(24).substr(0, 23), "      Kestrelmark v1.1e");
    before = s.console.screen();
  });
  s.terminal.pressAll({keys::pageDown, keys::pageUp});
  s.terminal.checkpoint([&] { EXPECT_EQ(s.console.screen(), before); });
  s.terminal.pressAll({keys::down, keys::down});
  s.terminal.checkpoint([&] {
    EXPECT_EQ(s.program.navigation.cursorSlot, 2);
    EXPECT_EQ(attributeLetters(s.console.screen(), 3).substr(2, 11), std::string(11, 'c'));
    EXPECT_EQ(attributeLetters(s.console.screen(), 2).substr(2, 5), "yyyyy");
  });
  s.terminal.press(keys::f1);
  s.terminal.checkpoint([&] { expectTitleScreen(s, "E-mail", "1.1e"); });
  ASSERT_FALSE(s.run());
}

TEST(Editions, ScenarioEditionReadsScenarioSlots) {
  SessionHarness s(scenarioEdition());
  writeComment(s.folder, "SCEN002.CMT", "Scenario two");
  writeComment(s.folder, "SAVE001.CMT", "Not a scenario");
  s.terminal.press("h");
  s.terminal.checkpoint([&] { expectTitleScreen(s, "Scenario", "1.1s"); });
  s.terminal.press(" ");
  s.terminal.checkpoint([&] {
    EXPECT_EQ(s.row(2).substr(0, 8), "   1 : .");
    EXPECT_EQ(s.row(3).substr(0, 19), "   2 : Scenario two");
    EXPECT_EQ(s.row(24).substr(0, 23), "      Kestrelmark v1.1s");
  });
  ASSERT_FALSE(s.run());
}

TEST(BreakKey, EndsAtTheListAtOnceAndAtAPauseWithTheNextKey) {
  {
    SessionHarness s;
    s.terminal.pressBreak();
    std::optional<SessionEnd> end = s.run();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, 130);
  }
  {
    SessionHarness s;
    s.terminal.press(keys::f1);
    s.terminal.pressBreak();
    bool waitedOn = false;
    s.terminal.checkpoint([&] {
      waitedOn = true;
      EXPECT_EQ(s.row(17).substr(27, 5), "press");
    });
    s.terminal.press("a");
    std::optional<SessionEnd> end = s.run();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, 130);
    EXPECT_TRUE(waitedOn) << "the break did not wait for the next key";
    EXPECT_EQ(s.terminal.keysLeft(), 0u) << "the key after the break was not read";
    EXPECT_EQ(s.row(17).substr(27, 5), "press");  // ended without drawing the list again
  }
}

}  // namespace
}  // namespace km::test
