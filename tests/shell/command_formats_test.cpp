// The table of the commands' formats: every row holds the writer of its own
// command's kind (a wrong one would only show when that format is asked
// for), every command takes its default, and the help, written by hand,
// names every format the table gives each command.
#include "shell/command_formats.h"

#include <gtest/gtest.h>

#include <regex>

namespace km::test {
namespace {

using Command = Options::Command;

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
    EXPECT_NE(commandFormat(row.command, Options{}.format), nullptr) << what << ": no default format";
    EXPECT_EQ(formatNamed(formatName(row.format)), row.format) << what;
  }
  EXPECT_THROW(writerOf<ListingWriter>(Command::list, Options::Format::csv), std::logic_error);
}

TEST(CommandFormats, HelpNamesEveryFormatOfEveryCommand) {
  // The --format paragraph on one line, its wrapping undone.
  std::string help = std::regex_replace(helpText(posixWords), std::regex("\n {18}"), " ");
  size_t start = help.find("  --format F ");
  ASSERT_NE(start, std::string::npos);
  std::string paragraph = help.substr(start, help.find('\n', start) - start);
  for (const CommandFormat& row : commandFormats()) {
    std::string name = formatName(row.format);
    std::string command = commandOptionName(row.command);
    // --report's formats are each described, the others' listed after the command.
    std::string part = row.command == Command::report ? paragraph.substr(0, paragraph.find("; "))
                                                      : paragraph.substr(paragraph.find(command + ":"));
    part = part.substr(0, part.find(';'));
    EXPECT_NE(std::regex_search(part, std::regex("\\b" + name + "\\b")), false) << command << " " << name;
  }
}

}  // namespace
}  // namespace km::test
