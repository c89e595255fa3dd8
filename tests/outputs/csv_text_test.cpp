// CSV fields: quoted where RFC 4180 needs it, and text from saved games
// kept from being run as a formula by a spreadsheet.
#include "outputs/csv_text.h"

#include <gtest/gtest.h>

namespace km::test {
namespace {

TEST(CsvText, AFieldIsQuotedWhenItHoldsACommaAQuoteCrOrLf) {
  struct Case {
    std::string text, field;
  } cases[] = {
      {"Pz IVG", "Pz IVG"},
      {"", ""},
      {"Smith, J.", "\"Smith, J.\""},
      {"\"Tiger\" 131", "\"\"\"Tiger\"\" 131\""},
      {"2026-12-25\nT12:30:17Z", "\"2026-12-25\nT12:30:17Z\""},
      {"2026-12-25\rT12:30:17Z", "\"2026-12-25\rT12:30:17Z\""},
      {"end\r\n", "\"end\r\n\""},
      {"-KO-", "-KO-"},  // the fixed words stay as they are
  };
  for (const Case& c : cases) {
    EXPECT_EQ(csvField(c.text), c.field) << c.text;
    if (c.text.empty() || c.text[0] != '-') {
      EXPECT_EQ(csvTextField(c.text), c.field) << c.text;
    }
  }
}

// A name that begins with what a spreadsheet takes for a formula gets a '
// before it, and quotes; one that begins with ' before such a character
// gets one more, so dropping the first ' gives every name back.
TEST(CsvText, TextThatASpreadsheetWouldRunIsWrittenAfterAQuote) {
  struct Case {
    std::string text, field;
  } cases[] = {
      {"=1+1", "\"'=1+1\""},
      {"+1", "\"'+1\""},
      {"-KO-", "\"'-KO-\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"\tx", "\"'\tx\""},
      {"\rx", "\"'\rx\""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"'=1+1", "\"''=1+1\""},
      {"''-2", "\"'''-2\""},
      {"'Tex", "'Tex"},
      {"'", "'"},
      {"A=1", "A=1"},
      {" =1", " =1"},
  };
  for (const Case& c : cases) EXPECT_EQ(csvTextField(c.text), c.field) << c.text;
  CsvText csv("side,name,status_text");
  csv.field(1).text("=1+1").field("-KO-").endRow();
  EXPECT_EQ(csv.take(), "side,name,status_text\r\n1,\"'=1+1\",-KO-\r\n");
}

}  // namespace
}  // namespace km::test
