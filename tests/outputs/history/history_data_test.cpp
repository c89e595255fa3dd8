// The history's long CSV table from the four battles, row by row.
#include "outputs/history/history_data.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "outputs/history/battle_history.h"

namespace km::test {
namespace {

std::vector<std::vector<std::string>> csvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  size_t at = 0;
  while (at < csv.size()) {
    size_t end = csv.find("\r\n", at);
    std::vector<std::string> fields;
    std::string line = csv.substr(at, end - at);
    for (size_t start = 0;;) {
      size_t comma = line.find(',', start);
      fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    rows.push_back(fields);
    at = end + 2;
  }
  return rows;
}

TEST(HistoryCsv, ARowPerEntryPerSnapshotInOrder) {
  std::ostringstream out;
  HistoryBattles campaign = historyOf(campaignBattles());
  writeHistoryCsv(out, 7, campaign);
  std::string csv = out.str();
  EXPECT_EQ(csv.find('\n'), csv.find("\r\n") + 1);  // CR LF
  std::vector<std::vector<std::string>> rows = csvRows(csv);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{
                         "snapshot",  "recorded",   "side",   "kind",   "history", "name",        "index",
                         "id",        "experience", "morale", "damage", "status",  "status_text", "rank",
                         "rank_text", "inf",        "art",    "amr",    "ral",     "kills"}));
  // Battle 1: 3 units and 2 leaders of side 1, 1 unit of side 2; battle 2:
  // 3 + 2 + 1; battle 3: 4 + 1 + 1; battle 4: 3 + 2 + 1.
  ASSERT_EQ(rows.size(), 1u + 6 + 6 + 6 + 6);
  // Snapshot, then side, units before leaders, then history number.
  std::string order;
  for (size_t r = 1; r < rows.size(); ++r) order += rows[r][2] + rows[r][3].substr(0, 1) + rows[r][4] + " ";
  EXPECT_EQ(order,
            "1u1 1u2 1u3 1l1 1l2 2u1 "
            "1u1 1u2 1u4 1l1 1l2 2u1 "
            "1u1 1u2 1u4 1u5 1l1 2u1 "
            "1u1 1u4 1u5 1l1 1l3 2u1 ");
  EXPECT_EQ(rows[13], (std::vector<std::string>{"20261222T100000Z_SAVE007",
                                                "2026-12-22T10:00:00Z",
                                                "1",
                                                "unit",
                                                "1",
                                                "Pz IVG",
                                                "2",
                                                "A0",
                                                "75",
                                                "60",
                                                "0",
                                                "1",
                                                "----",
                                                "",
                                                "",
                                                "",
                                                "",
                                                "",
                                                "",
                                                ""}));
  EXPECT_EQ(rows[23], (std::vector<std::string>{"20261223T100000Z_SAVE007",
                                                "2026-12-23T10:00:00Z",
                                                "1",
                                                "leader",
                                                "3",
                                                "Vogt",
                                                "2",
                                                "",
                                                "",
                                                "",
                                                "",
                                                "",
                                                "",
                                                "2",
                                                "CPL",
                                                "50",
                                                "60",
                                                "70",
                                                "80",
                                                "3"}));
}

}  // namespace
}  // namespace km::test
