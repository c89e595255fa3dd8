// The table of the commands' formats: every row holds the writer of its own
// command's kind (a wrong one would only show when that format is asked
// for) and every command takes the default format, text. (That the help
// names every format is tested with the options.)
#include "outputs/formats/command_formats.h"

#include <gtest/gtest.h>

namespace km::test {
namespace {

TEST(CommandFormats, EachRowHoldsItsCommandsWriterAndEachCommandItsDefault) {
  for (const CommandFormat& row : commandFormats()) {
    std::string what = std::string(commandOptionName(row.command)) + " " + formatName(row.format);
    switch (row.command) {
      case Command::report:
        EXPECT_TRUE(std::holds_alternative<ReportWriterMaker>(row.writer)) << what;
        break;
      case Command::list:
        EXPECT_TRUE(std::holds_alternative<ListingWriter>(row.writer)) << what;
        break;
      case Command::compare:
        EXPECT_TRUE(std::holds_alternative<ComparisonWriter>(row.writer)) << what;
        break;
      case Command::history:
        EXPECT_TRUE(std::holds_alternative<HistoryWriter>(row.writer)) << what;
        break;
      default:
        ADD_FAILURE() << what << ": a command that takes no format";
    }
    EXPECT_EQ(commandFormat(row.command, row.format), &row) << what << " has two rows";
    EXPECT_NE(commandFormat(row.command, Format::text), nullptr) << what << ": no default format";
    EXPECT_EQ(formatNamed(formatName(row.format)), row.format) << what;
  }
  EXPECT_THROW(writerOf<ListingWriter>(Command::list, Format::csv), std::logic_error);
}

}  // namespace
}  // namespace km::test
