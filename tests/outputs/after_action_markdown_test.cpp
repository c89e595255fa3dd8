// The after-action report's Markdown: text from outside escaped so that it
// is read as itself (the whole report is rendered by a real renderer in
// tests/cli/markdown_test.sh), our own words left plain, and the tables'
// shape: the losses first, a row for each entry that changed.
#include "outputs/after_action_markdown.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/campaign_battles.h"

namespace km::test {
namespace {

TEST(AfterActionMarkdown, TextFromOutsideIsEscaped) {
  struct Case {
    const char* text;
    const char* markdown;
  };
  const Case cases[] = {
      {"Pz IVG", "Pz IVG"},
      {"T-34/85, 'Ivan'", "T-34/85, 'Ivan'"},
      {"| a |", "\\| a \\|"},
      {"**b** _i_ `c` ~s~", "\\*\\*b\\*\\* \\_i\\_ \\`c\\` \\~s\\~"},
      {"[l](u) ![i](x)", "\\[l\\]\\(u\\) \\!\\[i\\]\\(x\\)"},
      {"<b>&amp;#", "\\<b\\>\\&amp;\\#"},
      {"www.x.io http://y", "www\\.x\\.io http\\://y"},
      {"a@b.co", "a\\@\u200bb\\.co"},
      {"back\\slash", "back\\\\slash"},
      {"line\nbreak\x1b[2J", "line\\\\x0abreak\\\\x1b\\[2J"},
  };
  for (const Case& c : cases) EXPECT_EQ(markdownText(c.text), c.markdown) << c.text;
}

TEST(AfterActionMarkdown, ComparisonTablesPutTheLossesFirst) {
  std::vector<std::string> battles = campaignBattles();
  auto game = [&](const std::string& bytes, int slot) {
    FileStart start{true, static_cast<long long>(bytes.size()), bytes};
    return ComparedGame{slot, "SAVE00" + std::to_string(slot) + ".DAT", std::string("Ortona"),
                        readListedEntries(SavedGame{"SAVE007.DAT", ByteFile(start)})};
  };
  ComparedGame before = game(battles[0], 7), after = game(battles[1], 8);
  std::ostringstream out;
  writeComparisonMarkdown(out, "Savefile", before, after, compareGames(before, after));
  const std::string text = out.str();
  EXPECT_EQ(text.substr(0, text.find("\n### ")),
            "## After-action report, Savefile edition\n\n"
            "- Before: slot 7, SAVE007\\.DAT, \u201cOrtona\u201d\n"
            "- After: slot 8, SAVE008\\.DAT, \u201cOrtona\u201d\n");
  // Battle 2: the second Pz IVG knocked out, the Tiger gone, a StuG new.
  const std::string units =
      "|  | Unit | Id | What changed |\n"
      "|---|---|---|---|\n"
      "| **lost** | Pz IVG | A1 | experience 50 to 52 (+2), status ---- to -KO- |\n"
      "| **lost** (gone) | Tiger I | B0 | experience 70, morale 60, damage 0, status ---- |\n"
      "| changed | Pz IVG | A0 | experience 65 to 71 (+6) |\n"
      "| new | StuG IIIG | C0 | experience 40, morale 60, damage 0, status ---- |\n";
  EXPECT_NE(text.find(units), std::string::npos) << text;
  EXPECT_NE(
      text.find("**Totals:** units 3 before, 3 after (0 unchanged, 2 changed, 1 gone, 1 new), experience +8; "
                "leaders 2 before, 2 after (0 unchanged, 2 changed, 0 gone, 0 new), kills +3.\n"),
      std::string::npos)
      << text;
}

}  // namespace
}  // namespace km::test
