// How an interactive run ends: its status, and the note said after the final
// screen when the folder held no saved game.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "runtime/terminal/keys.h"
#include "support/session_harness.h"

namespace km::test {
namespace {

struct NoteCase {
  const char* what;
  std::function<Edition()> edition;
  std::function<void(TestFolder&)> fill;
  bool breakFirst;   // the break key typed before the folder is read, else q at the list
  const char* note;  // a piece of the note, or "" for none
};

class NoSavedGamesNote : public testing::TestWithParam<NoteCase> {};

TEST_P(NoSavedGamesNote, SaidOnlyWhenTheFolderWasReadAndNoSlotHasATitle) {
  const NoteCase& c = GetParam();
  SessionHarness s(c.edition());
  c.fill(s.folder);
  if (c.breakFirst)
    s.terminal.breakAhead();
  else
    s.terminal.press("q");
  std::optional<SessionEnd> end = s.run();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, c.breakFirst ? 130 : 0);
  if (*c.note == '\0') {
    EXPECT_EQ(end->note, "");
    return;
  }
  // The folder as an absolute path (on Windows with its drive).
  EXPECT_EQ(end->note.rfind("no saved games found in ", 0), 0u) << end->note;
  EXPECT_NE(end->note.find(s.folder.path().filename().string() + " (no "), std::string::npos) << end->note;
  EXPECT_NE(end->note.find(c.note), std::string::npos) << end->note;
  EXPECT_NE(end->note.find("--dir FOLDER"), std::string::npos) << end->note;
  EXPECT_EQ(end->note.find('\n'), std::string::npos) << "the note is one line";
}

void nothing(TestFolder&) {}

INSTANTIATE_TEST_SUITE_P(
    Folders, NoSavedGamesNote,
    testing::Values(NoteCase{"an empty folder", savedGameEdition, nothing, false,
                             "(no SAVE001.CMT ... SAVE200.CMT with a title)"},
                    NoteCase{"the e-mail edition", emailEdition, nothing, false,
                             "(no EMAIL1.CMT ... EMAIL2.CMT with a title)"},
                    NoteCase{"saved games without comment files", savedGameEdition,
                             [](TestFolder& folder) {
                               folder.write("SAVE001.DAT", std::string(30000, '\0'));
                               folder.write("SAVE001.CMT", "");
                             },
                             false, "SAVE200.CMT"},
                    NoteCase{"a title in slot 200", savedGameEdition,
                             [](TestFolder& folder) { writeComment(folder, "SAVE200.CMT", "Last"); }, false,
                             ""},
                    NoteCase{"a scenario title, in the saved-game edition", savedGameEdition,
                             [](TestFolder& folder) { writeComment(folder, "SCEN001.CMT", "Scenario"); },
                             false, "SAVE001.CMT"},
                    NoteCase{"the break key before the folder is read", savedGameEdition, nothing, true, ""}),
    [](const testing::TestParamInfo<NoteCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

}  // namespace
}  // namespace km::test
