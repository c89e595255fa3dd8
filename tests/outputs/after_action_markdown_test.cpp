// The after-action report's Markdown: text from outside escaped so that it
// is read as itself (the whole report is rendered by a real renderer in
// tests/cli/markdown_test.sh), our own words left plain, and the tables'
// shape: the losses first, a row for each entry that changed; the totals
// count the losses as the page does, a loss of an earlier battle is not
// this one's, a file is named without its folders; a long history leads
// with its entries.
#include "outputs/after_action_markdown.h"

#include <gtest/gtest.h>

#include <sstream>

#include "outputs/history/battle_history.h"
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

ComparedGame gameOf(const std::string& bytes, std::optional<int> slot, const std::string& file) {
  FileStart start{true, static_cast<long long>(bytes.size()), bytes};
  return ComparedGame{slot, file, slot ? std::optional<std::string>("Ortona") : std::nullopt,
                      readListedEntries(SavedGame{"SAVE007.DAT", ByteFile(start)})};
}

std::string comparisonMarkdown(const ComparedGame& before, const ComparedGame& after) {
  std::ostringstream out;
  writeComparisonMarkdown(out, "Savefile", before, after, compareGames(before, after));
  return out.str();
}

TEST(AfterActionMarkdown, ComparisonTablesPutTheLossesFirst) {
  std::vector<std::string> battles = campaignBattles();
  const std::string text =
      comparisonMarkdown(gameOf(battles[0], 7, "SAVE007.DAT"), gameOf(battles[1], 8, "SAVE008.DAT"));
  EXPECT_EQ(text.substr(0, text.find("\n### ")),
            "## After-action report, Savefile edition\n\n"
            "- Before: slot 7, SAVE007\\.DAT, \u201cOrtona\u201d\n"
            "- After: slot 8, SAVE008\\.DAT, \u201cOrtona\u201d\n");
  // Battle 2: the second Pz IVG knocked out, the Tiger gone, a StuG new.
  const std::string units =
      "|  | Unit | Id | What changed |\n"
      "|---|---|---|---|\n"
      "| **lost** (knocked out) | Pz IVG | A1 | experience 50 to 52 (+2), status ---- to -KO- |\n"
      "| **lost** (gone) | Tiger I | B0 | experience 70, morale 60, damage 0, status ---- |\n"
      "| changed | Pz IVG | A0 | experience 65 to 71 (+6) |\n"
      "| new | StuG IIIG | C0 | experience 40, morale 60, damage 0, status ---- |\n";
  EXPECT_NE(text.find(units), std::string::npos) << text;
  // The knocked-out unit counted as such, as the page counts it, not as changed.
  EXPECT_NE(
      text.find("**Totals:** units 3 before, 3 after (0 unchanged, 1 changed, 1 knocked out, 0 abandoned, "
                "1 gone, 1 new), experience +8; "
                "leaders 2 before, 2 after (0 unchanged, 2 changed, 0 gone, 0 new), kills +3.\n"),
      std::string::npos)
      << text;
}

TEST(AfterActionMarkdown, AUnitLostInAnEarlierBattleIsNoLossOfThisOne) {
  // Battle 3 to 4: the Pz IVG knocked out in battle 2 is gone; nothing is
  // lost in this battle.
  std::vector<std::string> battles = campaignBattles();
  const std::string text =
      comparisonMarkdown(gameOf(battles[2], 7, "SAVE007.DAT"), gameOf(battles[3], 7, "SAVE007.DAT"));
  EXPECT_EQ(text.find("**lost**"), std::string::npos) << text;
  EXPECT_NE(
      text.find(
          "| gone (knocked out before) | Pz IVG | A1 | experience 52, morale 60, damage 0, status -KO- |\n"),
      std::string::npos)
      << text;
  EXPECT_NE(
      text.find(
          "units 4 before, 3 after (0 unchanged, 3 changed, 0 knocked out, 0 abandoned, 1 gone, 0 new)"),
      std::string::npos)
      << text;
}

TEST(AfterActionMarkdown, FilesAreNamedWithoutTheirFolders) {
  std::vector<std::string> battles = campaignBattles();
  const std::string text =
      comparisonMarkdown(gameOf(battles[0], std::nullopt, "/home/ann/games/SAVE007.DAT"),
                         gameOf(battles[1], std::nullopt, "C:\\Users\\ann\\Backup\\SAVE008.DAT"));
  EXPECT_EQ(text.substr(0, text.find("\n### ")),
            "## After-action report, Savefile edition\n\n"
            "- Before: file SAVE007\\.DAT\n"
            "- After: file SAVE008\\.DAT\n");
}

std::string historyMarkdown(HistoryBattles history) {
  std::ostringstream out;
  writeHistoryMarkdown(out, "Savefile", 7, history);
  return out.str();
}

TEST(AfterActionMarkdown, HistoryTotalsCountLossesByHowEachEndedAndThePromotions) {
  const std::string text = historyMarkdown(historyOf(campaignBattles()));
  // Kessler MAJ to LTC in battle 2; the Pz IVG knocked out, then gone,
  // counts as knocked out; the first Tiger and Vogt are gone.
  EXPECT_NE(text.find("| changed | Kessler | 1\u20134 | MAJ \u2192 LTC in #2 | 4 \u2192 11 | +7 |\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("**Totals:** 5 units over the campaign, 5 of them changed, 2 lost (1 knocked out, "
                      "0 abandoned, 1 gone), experience +26; 3 leaders, 1 gone, kills +8, 1 promotion.\n"),
            std::string::npos)
      << text;
}

TEST(AfterActionMarkdown, AUnitKnockedOutInEverySnapshotIsALossOfTheHistory) {
  // Battle 2 twice: nothing changes, but its second Pz IVG is knocked out
  // from the first snapshot on; the page counts it lost, and so does the
  // report, with its row.
  const std::vector<std::string> battles = campaignBattles();
  const std::string text = historyMarkdown(historyOf({battles[1], battles[1]}));
  EXPECT_NE(text.find("| **lost** | Pz IVG | A1 | 1\u20132 | 52 \u2192 52 | 0 | -KO- |\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("**Totals:** 3 units over the campaign, 0 of them changed, 1 lost (1 knocked out, "
                      "0 abandoned, 0 gone)"),
            std::string::npos)
      << text;
}

TEST(AfterActionMarkdown, ALongHistoryLeadsWithItsEntries) {
  // Thirteen snapshots: the first battle six times, then the others; the
  // snapshot list after the sides, a row a run of one title.
  std::vector<std::string> battles = campaignBattles();
  std::vector<std::string> long_(6, battles[0]);
  for (int i = 0; i < 7; ++i) long_.push_back(battles[1 + i % 3]);
  std::vector<std::string> titles(6, "Ortona");
  for (int i = 0; i < 7; ++i) titles.push_back("Battle " + std::to_string(7 + i));
  const std::string text = historyMarkdown(historyOf(long_, {}, titles));
  EXPECT_EQ(text.substr(0, text.find('\n') + 1),
            "## Campaign history of slot 7, Savefile edition, 13 snapshots\n");
  EXPECT_EQ(text.find("\n### Side 1\n"), text.find('\n') + 1) << text;
  const size_t list = text.find("\n### Snapshots\n");
  ASSERT_NE(list, std::string::npos) << text;
  EXPECT_GT(list, text.find("\n### Side 2\n"));
  EXPECT_NE(text.find("| 1\u20136 | 2026-12-20T10:00:00Z \u2013 2026-12-25T10:00:00Z | Ortona |\n"
                      "| 7 | 2026-12-26T10:00:00Z | Battle 7 |\n",
                      list),
            std::string::npos)
      << text.substr(list);
}

}  // namespace
}  // namespace km::test
