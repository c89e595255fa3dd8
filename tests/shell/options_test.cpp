// The command line: the whole line is read before anything acts, so an
// error is an error wherever it stands; options act by what they are, not
// by their order; slot lists say what is wrong with them.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "outputs/formats/command_formats.h"

namespace km::test {
namespace {

// The command line read against the program's own table of formats.
ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
  return km::parseOptions(arguments, formatChoices());
}

ParsedOptions parse(const std::string& line) {
  std::istringstream words(line);
  std::vector<std::string> arguments;
  for (std::string word; words >> word;) arguments.push_back(word);
  return parseOptions(arguments);
}

TEST(Options, UsageErrorsWhereverTheyStand) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"--bogus --version", "unknown argument '--bogus'"},
      {"--version --bogus", "unknown argument '--bogus'"},
      {"--help --bogus", "unknown argument '--bogus'"},
      {"--list --bogus=1", "unknown argument '--bogus=1'"},
      {"--report all --report 1", "--report is given twice"},
      {"--format json --report 1 --format csv", "--format is given twice"},
      {"--dir a --list --dir b", "--dir is given twice"},
      {"--edition email --edition scenario", "--edition is given twice"},
      {"--help -h", "--help is given twice"},
      {"--version --version", "--version is given twice"},
      {"--list -o a --output b", "--output is given twice"},
      {"--list=yes", "--list takes no value"},
      {"--report", "--report needs slots (all, or e.g. 1-20,42)"},
      {"--report=", "--report needs slots (all, or e.g. 1-20,42)"},
      {"--list --dir", "--dir needs a folder"},
      {"--list --dir=", "--dir needs a folder"},
      {"--list -o", "--output needs a file"},
      {"--list --output=", "--output needs a file"},
      {"--history 7 --snapshots=", "--snapshots needs a range of snapshots (FROM..TO, e.g. 7:2..7:-1)"},
      {"--help --edition nine", "unknown edition 'nine' (savefile, scenario or email)"},
      {"--list --format xml", "unknown format 'xml' (json, csv, html, markdown or text)"},
      {"--list --report 1", "--report and --list go apart"},
      {"--report 1 --list", "--report and --list go apart"},
      {"--format json", "--format goes with --report, --list, --compare or --history"},
      {"--format csv --list", "--list prints text or json"},
      {"--list --format html", "--list prints text or json"},
      {"-o out.json", "--output goes with --list, --compare, --history or --report --format json|html"},
      {"--report 1 -o out.txt",
       "--output goes with --list, --compare, --history or --report --format json|html"},
      {"--report 1 --format csv -o out.csv",
       "--output goes with --list, --compare, --history or --report --format json|html"},
      {"--help -o out.txt", "--output goes with --list, --compare, --history or --report --format json|html"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.line).error, c.error) << c.line;
}

TEST(Options, OptionsActByWhatTheyAreNotByTheirOrder) {
  for (const char* line : {"--report 1-2 --edition email --format json --dir games -o out.json",
                           "-o out.json --dir games --format=json --edition=email --report=1-2"}) {
    ParsedOptions parsed = parse(line);
    ASSERT_EQ(parsed.error, "") << line;
    const Options& options = parsed.options;
    EXPECT_EQ(options.command, Options::Command::report) << line;
    EXPECT_EQ(options.edition.optionName, "email") << line;
    EXPECT_EQ(options.format, Options::Format::json) << line;
    EXPECT_EQ(options.folder, "games") << line;
    EXPECT_EQ(options.output, "out.json") << line;
    EXPECT_EQ(options.slots, (std::vector<int>{1, 2})) << line;
  }
  EXPECT_EQ(parse("--list --format json --output x.json").options.output, "x.json");
  EXPECT_EQ(parse("--list").options.output, std::nullopt);
  EXPECT_EQ(parse("--dir x --list").options.command, Options::Command::list);
  EXPECT_EQ(parse("").options.command, Options::Command::interactive);
}

// --help and --version answer a line without errors, whatever else it asks.
TEST(Options, HelpAndVersionAnswerALineWithoutErrors) {
  EXPECT_EQ(parse("--report 1 --help").options.command, Options::Command::help);
  EXPECT_EQ(parse("--version --dir x --list").options.command, Options::Command::version);
  EXPECT_EQ(parse("--version -h").options.command, Options::Command::help);
  EXPECT_EQ(parse("--help --report 0").error, "no slot 0 (slots are 1 to 200)");
}

TEST(Options, SlotListsSayWhatIsWrongWithThem) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"--report 5-3", "'5-3' runs backwards; write 3-5"},
      {"--report 1,20-10,42", "'20-10' runs backwards; write 10-20"},
      {"--report 99999999999999999999", "no slot 99999999999999999999 (slots are 1 to 200)"},
      {"--report 1-99999999999999999999", "no slot 99999999999999999999 (slots are 1 to 200)"},
      {"--report 201", "no slot 201 (slots are 1 to 200)"},
      {"--report 0", "no slot 0 (slots are 1 to 200)"},
      {"--report 300-250", "no slot 300 (slots are 1 to 200)"},
      {"--report 3 --edition email", "no slot 3 (slots are 1 to 2)"},
      {"--report -3", "'-3' is not a slot number or range"},
      {"--report 1,,2", "'' is not a slot number or range"},
      {"--report 1-2-3", "'1-2-3' is not a slot number or range"},
      {"--report 7a", "'7a' is not a slot number or range"},
      {"--report all,3", "'all' is not a slot number or range"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.line).error, c.error) << c.line;

  Options options = parse("--report 0042,1-3,2,0200").options;
  EXPECT_EQ(options.slots, (std::vector<int>{42, 1, 2, 3, 200}));  // in order, each once
  EXPECT_FALSE(options.allSlots);
  EXPECT_TRUE(parse("--report all").options.allSlots);

  // --history takes the same slots.
  EXPECT_EQ(parse("--history 3-5,1").options.slots, (std::vector<int>{3, 4, 5, 1}));
  EXPECT_EQ(namedSlots(parse("--history 7").options), (std::vector<int>{7}));
  EXPECT_EQ(namedSlots(parse("--history all --edition email").options), (std::vector<int>{1, 2}));
  EXPECT_EQ(parse("--history 5-3").error, "'5-3' runs backwards; write 3-5");
  EXPECT_EQ(parse("--history 201").error, "no slot 201 (slots are 1 to 200)");
}

TEST(Options, CompareTakesTwoSavedGames) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"--compare", "--compare needs two saved games (slot numbers or files)"},
      {"--compare 7", "--compare needs two saved games (slot numbers or files) and got one: '7'"},
      {"--compare 7 8 9", "unknown argument '9'"},
      {"--compare 7 --format json",
       "--compare needs two saved games (slot numbers or files) and got one: '7'"},
      {"--compare 7 --dir D", "--compare needs two saved games (slot numbers or files) and got one: '7'"},
      {"--compare 7 -o f", "--compare needs two saved games (slot numbers or files) and got one: '7'"},
      {"--compare 7 --output=f", "--compare needs two saved games (slot numbers or files) and got one: '7'"},
      {"--compare --dir x", "--compare needs two saved games (slot numbers or files), not '--dir'"},
      {"--compare 7 -x", "--compare needs two saved games (slot numbers or files), not '-x'"},
      {"--compare 1 201", "no slot 201 (slots are 1 to 200)"},
      {"--compare 0 1", "no slot 0 (slots are 1 to 200)"},
      {"--compare 99999999999999999999 1", "no slot 99999999999999999999 (slots are 1 to 200)"},
      {"--compare 1 3 --edition email", "no slot 3 (slots are 1 to 2)"},
      {"--compare 201:1 7", "no slot 201 (slots are 1 to 200)"},
      {"--compare 7:0 7",
       "'7:0' is not a snapshot (SLOT:N such as 7:3, SLOT:-N such as 7:-1 for the newest, or a folder name "
       "of the journal such as 20261225T103107Z_SAVE007)"},
      {"--compare 7 7:-0",
       "'7:-0' is not a snapshot (SLOT:N such as 7:3, SLOT:-N such as 7:-1 for the newest, or a folder name "
       "of the journal such as 20261225T103107Z_SAVE007)"},
      {"--compare 1 2 --compare 3 4", "--compare is given twice"},
      {"--compare 1 2 --report 3", "--report and --compare go apart"},
      {"--list --compare 1 2", "--list and --compare go apart"},
      {"--compare 1 2 --format csv", "--compare prints text, json, html or markdown"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.line).error, c.error) << c.line;

  for (const char* line :
       {"--compare 007 backup/SAVE007.DAT --format json -o diff.json --edition scenario",
        "--edition=scenario -o diff.json --format=json --compare 007 backup/SAVE007.DAT"}) {
    ParsedOptions parsed = parse(line);
    ASSERT_EQ(parsed.error, "") << line;
    EXPECT_EQ(parsed.options.command, Options::Command::compare) << line;
    EXPECT_EQ(parsed.options.compared, (std::vector<std::string>{"007", "backup/SAVE007.DAT"})) << line;
    EXPECT_EQ(parsed.options.format, Options::Format::json) << line;
    EXPECT_EQ(parsed.options.output, "diff.json") << line;
  }
  EXPECT_EQ(parse("--compare 1 2").options.format, Options::Format::text);
  EXPECT_EQ(parse("--compare 300.dat ./5").error, "");  // not digits only: files
}

// stderr is often a terminal: an argument's control bytes must not reach it.
TEST(Options, ArgumentTextInAnErrorIsShownEscaped) {
  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"--report", "1\x1b]0;pwned\x07"}, "'1\\x1b]0;pwned\\x07' is not a slot number or range"},
      {{"--report", "2,\r3"}, "'\\x0d3' is not a slot number or range"},
      {{"--edition", "\23331m"}, "unknown edition '\\x9b31m' (savefile, scenario or email)"},
      {{"--format", "caf\xc3\xa9\n"},
       "unknown format 'caf\xc3\xa9\\x0a' (json, csv, html, markdown or text)"},
      {{"--\x7f"}, "unknown argument '--\\x7f'"},
  };
  for (const Case& c : cases) EXPECT_EQ(parseOptions(c.arguments).error, c.error) << c.error;
}

TEST(Options, FormatGoesWithReportOrListOnly) {
  struct Case {
    std::vector<std::string> arguments;
    bool ok;
  } cases[] = {
      {{"--report", "1", "--format", "json"}, true},
      {{"--format=csv", "--report", "all"}, true},
      {{"--list", "--format", "json"}, true},
      {{"--list", "--format", "text"}, true},
      {{"--format", "json"}, false},
      {{"--format", "json", "--edition", "email"}, false},
      {{"--report", "1", "--format", "xml"}, false},
      {{"--report", "1", "--format", "JSON"}, false},
      {{"--report", "1", "--format"}, false},
      {{"--list", "--format", "csv"}, false},
      // The page of each command that has one.
      {{"--report", "1", "--format", "html", "-o", "page.html"}, true},
      {{"--compare", "1", "2", "--format", "html"}, true},
      {{"--history", "7", "--format", "html", "-o", "page.html"}, true},
      {{"--list", "--format", "html"}, false},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.arguments) joined += a + " ";
    EXPECT_EQ(parseOptions(c.arguments).error.empty(), c.ok) << joined;
  }
}

TEST(Options, SlotOutsideTheEditionIsAUsageError) {
  for (const char* slots : {"201", "1,0", "1-300"})
    EXPECT_NE(parseOptions({"--report", slots}).error, "") << slots;
  EXPECT_NE(parseOptions({"--edition", "email", "--report", "1-3"}).error, "");
}

// The help's --format paragraph is written by hand: it names every format
// the table gives each command.
TEST(Options, HelpNamesEveryFormatOfEveryCommand) {
  // The --format paragraph on one line, its wrapping undone.
  std::string help = std::regex_replace(helpText(posixWords, formatChoices()), std::regex("\n {18}"), " ");
  size_t start = help.find("  --format F ");
  ASSERT_NE(start, std::string::npos);
  std::string paragraph = help.substr(start, help.find('\n', start) - start);
  for (const FormatChoice& choice : formatChoices()) {
    std::string name = formatName(choice.format);
    std::string command = commandOptionName(choice.command);
    // --report's formats are each described, the others' listed after the command.
    std::string part = choice.command == Command::report ? paragraph.substr(0, paragraph.find("; "))
                                                         : paragraph.substr(paragraph.find(command + ":"));
    part = part.substr(0, part.find(';'));
    EXPECT_NE(std::regex_search(part, std::regex("\\b" + name + "\\b")), false) << command << " " << name;
  }
}

}  // namespace
}  // namespace km::test

// The help is read in an 80-column terminal or console: no line may wrap.
TEST(Options, HelpFitsAnEightyColumnTerminal) {
  for (const km::PlatformWords& words : {km::posixWords, km::windowsWords}) {
    std::istringstream help(km::helpText(words, km::formatChoices()));
    for (std::string line; std::getline(help, line);) EXPECT_LE(line.size(), 80u) << line;
  }
}
