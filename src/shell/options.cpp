// Command-line parsing: a table of the options, read in two passes. The
// first takes the arguments apart (unknown, repeated and value-less options
// are caught there, wherever they stand); the second lets each option given
// act, in the table's order, and then asks each whether it fits the command.
#include "shell/options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "journal/snapshot_name.h"
#include "runtime/files/path_argument.h"
#include "runtime/text/shown_text.h"
#include "journal/journal.h"
#include "shell/slot_numbers.h"

namespace km {

namespace {

using Values = std::vector<std::string>;

// What reading the command line gathers besides the options themselves.
struct Reading {
  std::span<const FormatChoice> formats;  // what --format and --output are checked against
  Options options;
  const char* commandOption = nullptr;  // the option that chose the command
  bool help = false;
  bool version = false;
};

std::string inQuotes(std::string_view text) {
  std::string shown(1, '\'');
  shown += shownText(text);
  shown += '\'';
  return shown;
}

std::string chooseCommand(Reading& reading, Options::Command command, const char* option) {
  if (reading.commandOption) return std::string(reading.commandOption) + " and " + option + " go apart";
  reading.options.command = command;
  reading.commandOption = option;
  return {};
}

bool isLess(std::string_view left, std::string_view right) {
  left = significantDigits(left);
  right = significantDigits(right);
  return left.size() != right.size() ? left.size() < right.size() : left < right;
}

// "all", or numbers and ranges separated by commas: "7", "1-20,42".
std::string readSlots(const std::string& text, Options& options) {
  if (text == "all") {
    options.allSlots = true;
    return {};
  }
  int slotCount = slotCountOf(options.edition);
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string_view item =
        std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t dash = item.find('-');
    std::string_view first = item.substr(0, dash);
    std::string_view last = dash == std::string_view::npos ? first : item.substr(dash + 1);
    if (!isDigits(first) || !isDigits(last)) return inQuotes(item) + " is not a slot number or range";
    for (std::string_view end : {first, last})
      if (slotNumbered(end, slotCount) == 0) return noSlotWords(end, slotCount);
    if (isLess(last, first))
      return inQuotes(item) + " runs backwards; write " + std::string(last) + "-" + std::string(first);
    for (int slot = slotNumbered(first, slotCount); slot <= slotNumbered(last, slotCount); ++slot)
      if (std::find(options.slots.begin(), options.slots.end(), slot) == options.slots.end())
        options.slots.push_back(slot);
    if (comma == std::string::npos) return {};
    start = comma + 1;
  }
}

}  // namespace

std::string readSnapshotReference(const std::string& text, const Edition& edition,
                                  std::optional<SnapshotReference>& reference) {
  const int slotCount = slotCountOf(edition);
  if (size_t colon = text.find(':'); colon != std::string::npos) {
    std::string_view slot = std::string_view(text).substr(0, colon);
    if (isDigits(slot) && slotNumbered(slot, slotCount) == 0) return noSlotWords(slot, slotCount);
  }
  reference = parseSnapshotReference(text);
  if (!reference)
    return inQuotes(text) + " is not a snapshot (SLOT:N such as 7:3, SLOT:-N such as 7:-1 for the newest, " +
           "or a folder name of the journal such as 20261225T103107Z_SAVE007)";
  return {};
}

namespace {

// --snapshots FROM..TO, each end a snapshot's reference or a number of the
// history's own numbering, either left out; or one of those alone.
std::string readSnapshotRange(const std::string& text, const Edition& edition, SnapshotRange& range) {
  const std::string wrong = inQuotes(text) +
                            " is not a range of snapshots (FROM..TO, each SLOT:N, SLOT:-N, a folder name of "
                            "the journal or a number of the history, such as 7:2..7:-1 or 3..5)";
  size_t dots = text.find("..");
  std::vector<std::string> ends{text.substr(0, dots)};
  if (dots != std::string::npos) ends.push_back(text.substr(dots + 2));
  if (ends.size() == 2 && ends[0].empty() && ends[1].empty()) return wrong;
  std::vector<std::optional<HistoryBound>> bounds;
  for (const std::string& end : ends) {
    if (end.empty()) {
      bounds.emplace_back();
      continue;
    }
    HistoryBound bound{end, std::nullopt, 0};
    std::string_view digits = std::string_view(end).substr(end.starts_with('-') ? 1 : 0);
    if (isDigits(digits)) {
      digits = significantDigits(digits);
      if (digits.empty() || digits.size() > 9) return wrong;
      bound.number = std::stoi(std::string(digits)) * (end.starts_with('-') ? -1 : 1);
    } else {
      std::optional<SnapshotReference> reference;
      if (std::string error = readSnapshotReference(end, edition, reference); !error.empty()) return error;
      bound.reference = reference;
    }
    bounds.push_back(std::move(bound));
  }
  range.from = bounds.front();
  range.to = bounds.back();
  return {};
}

// "a, b or c".
std::string sentenceList(const std::vector<std::string>& items) {
  std::string list;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) list += i + 1 == items.size() ? " or " : ", ";
    list += items[i];
  }
  return list;
}

// "a|b|c".
std::string alternatives(const std::vector<std::string>& items) {
  std::string list;
  for (const std::string& item : items) {
    if (!list.empty()) list += '|';
    list += item;
  }
  return list;
}

// The choice of command and format, or null when the command does not take it.
const FormatChoice* choiceOf(std::span<const FormatChoice> formats, Options::Command command,
                             Options::Format format) {
  for (const FormatChoice& choice : formats)
    if (choice.command == command && choice.format == format) return &choice;
  return nullptr;
}

// The commands that take --format, in the order of formats.
std::vector<Options::Command> formatCommands(std::span<const FormatChoice> formats) {
  std::vector<Options::Command> commands;
  for (const FormatChoice& choice : formats)
    if (commands.empty() || commands.back() != choice.command) commands.push_back(choice.command);
  return commands;
}

// The names of the formats command takes, in their order: {"json", "text"}.
std::vector<std::string> formatNamesOf(std::span<const FormatChoice> formats, Options::Command command) {
  std::vector<std::string> names;
  for (const FormatChoice& choice : formats)
    if (choice.command == command) names.push_back(formatName(choice.format));
  return names;
}

// The formats of command as a sentence says them, its default first:
// "text, json or html".
std::string formatsSaid(std::span<const FormatChoice> formats, Options::Command command) {
  std::vector<std::string> names{formatName(Options{}.format)};
  for (const std::string& name : formatNamesOf(formats, command))
    if (name != names.front()) names.push_back(name);
  return sentenceList(names);
}

std::string formatFits(const Reading& reading) {
  const Options& options = reading.options;
  if (choiceOf(reading.formats, options.command, options.format)) return {};
  std::vector<Options::Command> commands = formatCommands(reading.formats);
  if (std::find(commands.begin(), commands.end(), options.command) != commands.end())
    return std::string(commandOptionName(options.command)) + " prints " +
           formatsSaid(reading.formats, options.command);
  std::vector<std::string> names;
  for (Options::Command command : commands) names.push_back(commandOptionName(command));
  return "--format goes with " + sentenceList(names);
}

// --output goes with the formats that make a document: every format of
// some commands, some of another's ("--report --format json|html").
std::string outputFits(const Reading& reading) {
  const FormatChoice* chosen = choiceOf(reading.formats, reading.options.command, reading.options.format);
  if (chosen && chosen->destination == Destination::document) return {};
  std::vector<std::string> whole, partly;
  for (Options::Command command : formatCommands(reading.formats)) {
    std::vector<std::string> documents;
    bool all = true;
    for (const FormatChoice& choice : reading.formats) {
      if (choice.command != command) continue;
      if (choice.destination == Destination::document)
        documents.push_back(formatName(choice.format));
      else
        all = false;
    }
    if (all)
      whole.push_back(commandOptionName(command));
    else if (!documents.empty())
      partly.push_back(std::string(commandOptionName(command)) + " --format " + alternatives(documents));
  }
  whole.insert(whole.end(), partly.begin(), partly.end());
  return "--output goes with " + sentenceList(whole);
}

// One option: its names, how many values follow it, what to say when they
// are missing, what it does with them (a usage error's text when they are
// wrong), and whether it fits the command the whole line chose (no check:
// every command). An option is one row here and, if it keeps a value, one
// member of Options.
struct OptionRule {
  const char* name;
  const char* shortName;  // or nullptr
  size_t valueCount;
  const char* missingValues;
  std::string (*apply)(Reading& reading, const Values& values);
  std::string (*fits)(const Reading& reading) = nullptr;
  // The values it takes, said in parentheses after missingValues.
  std::string (*valuesSaid)() = nullptr;
};

// Applied in this order, wherever they stand on the line: an option that
// reads another's value comes after it (--report after --edition).
constexpr std::array optionRules{
    OptionRule{"--help", "-h", 0, "",
               [](Reading& reading, const Values&) {
                 reading.help = true;
                 return std::string();
               }},
    OptionRule{"--version", nullptr, 0, "",
               [](Reading& reading, const Values&) {
                 reading.version = true;
                 return std::string();
               }},
    OptionRule{"--edition", nullptr, 1, "--edition needs a value",
               [](Reading& reading, const Values& values) {
                 std::optional<Edition> edition = editionNamed(values[0]);
                 if (!edition)
                   return "unknown edition " + inQuotes(values[0]) + " (savefile, scenario or email)";
                 reading.options.edition = *edition;
                 return std::string();
               }},
    OptionRule{"--dir", nullptr, 1, "--dir needs a folder",
               [](Reading& reading, const Values& values) {
                 if (values[0].empty()) return std::string("--dir needs a folder");
                 reading.options.folder = argumentPath(values[0]);
                 return std::string();
               }},
    OptionRule{"--report", nullptr, 1, "--report needs slots (all, or e.g. 1-20,42)",
               [](Reading& reading, const Values& values) {
                 if (values[0].empty()) return std::string("--report needs slots (all, or e.g. 1-20,42)");
                 std::string error = chooseCommand(reading, Options::Command::report, "--report");
                 return error.empty() ? readSlots(values[0], reading.options) : error;
               }},
    OptionRule{"--list", nullptr, 0, "",
               [](Reading& reading, const Values&) {
                 return chooseCommand(reading, Options::Command::list, "--list");
               }},
    OptionRule{"--compare", nullptr, 2, "--compare needs two saved games (slot numbers or files)",
               [](Reading& reading, const Values& values) {
                 for (const std::string& value : values)
                   if (value.empty() || value.starts_with('-'))
                     return "--compare needs two saved games (slot numbers or files), not " + inQuotes(value);
                 std::string error = chooseCommand(reading, Options::Command::compare, "--compare");
                 if (!error.empty()) return error;
                 int slotCount = slotCountOf(reading.options.edition);
                 for (const std::string& value : values) {
                   // A slot of the edition, or SLOT:N or SLOT:-N read as --restore
                   // reads them (7:0 is no snapshot, not a file of that name).
                   size_t colon = value.find(':');
                   std::string_view slot = std::string_view(value).substr(0, colon);
                   std::string_view number =
                       colon == std::string::npos ? "0" : std::string_view(value).substr(colon + 1);
                   if (number.starts_with('-')) number.remove_prefix(1);
                   if (!isDigits(slot) || !isDigits(number)) continue;
                   if (colon == std::string::npos) {
                     if (slotNumbered(slot, slotCount) == 0) return noSlotWords(slot, slotCount);
                     continue;
                   }
                   std::optional<SnapshotReference> reference;
                   if (std::string wrong = readSnapshotReference(value, reading.options.edition, reference);
                       !wrong.empty())
                     return wrong;
                 }
                 reading.options.compared = values;
                 return std::string();
               }},
    OptionRule{"--record", nullptr, 0, "",
               [](Reading& reading, const Values&) {
                 return chooseCommand(reading, Options::Command::record, "--record");
               }},
    OptionRule{"--watch", nullptr, 0, "",
               [](Reading& reading, const Values&) {
                 return chooseCommand(reading, Options::Command::watch, "--watch");
               }},
    OptionRule{"--verify", nullptr, 0, "",
               [](Reading& reading, const Values&) {
                 return chooseCommand(reading, Options::Command::verify, "--verify");
               }},
    OptionRule{"--history", nullptr, 1, "--history needs slots (e.g. 7, 3-5 or all)",
               [](Reading& reading, const Values& values) {
                 if (values[0].empty()) return std::string("--history needs slots (e.g. 7, 3-5 or all)");
                 std::string error = chooseCommand(reading, Options::Command::history, "--history");
                 return error.empty() ? readSlots(values[0], reading.options) : error;
               }},
    OptionRule{"--snapshots", nullptr, 1, "--snapshots needs a range of snapshots (FROM..TO, e.g. 7:2..7:-1)",
               [](Reading& reading, const Values& values) {
                 if (values[0].empty())
                   return std::string("--snapshots needs a range of snapshots (FROM..TO, e.g. 7:2..7:-1)");
                 SnapshotRange range;
                 std::string error = readSnapshotRange(values[0], reading.options.edition, range);
                 if (error.empty()) reading.options.snapshots = range;
                 return error;
               },
               [](const Reading& reading) {
                 return std::string(reading.options.command == Options::Command::history
                                        ? ""
                                        : "--snapshots goes with --history");
               }},
    OptionRule{"--restore", nullptr, 1,
               "--restore needs a snapshot (a folder name of the journal, or SLOT:N)",
               [](Reading& reading, const Values& values) {
                 std::string error = chooseCommand(reading, Options::Command::restore, "--restore");
                 if (!error.empty()) return error;
                 std::optional<SnapshotReference> reference;
                 error = readSnapshotReference(values[0], reading.options.edition, reference);
                 if (reference) reading.options.restored = *reference;
                 return error;
               }},
    OptionRule{"--to", nullptr, 1, "--to needs a slot number",
               [](Reading& reading, const Values& values) {
                 int slotCount = slotCountOf(reading.options.edition);
                 if (!isDigits(values[0])) return inQuotes(values[0]) + " is not a slot number";
                 int slot = slotNumbered(values[0], slotCount);
                 if (slot == 0) return noSlotWords(values[0], slotCount);
                 reading.options.restoreTo = slot;
                 return std::string();
               },
               [](const Reading& reading) {
                 return std::string(
                     reading.options.command == Options::Command::restore ? "" : "--to goes with --restore");
               }},
    OptionRule{
        "--journal", nullptr, 1, "--journal needs a folder",
        [](Reading& reading, const Values& values) {
          if (values[0].empty()) return std::string("--journal needs a folder");
          reading.options.journal = argumentPath(values[0]);
          return std::string();
        },
        [](const Reading& reading) {
          Options::Command command = reading.options.command;
          bool usesJournal = command == Options::Command::record || command == Options::Command::watch ||
                             command == Options::Command::history || command == Options::Command::verify ||
                             command == Options::Command::restore || command == Options::Command::compare;
          return std::string(usesJournal ? ""
                                         : "--journal goes with --record, --watch, --history, --verify, "
                                           "--restore or --compare");
        }},
    OptionRule{"--format", nullptr, 1, "--format needs a value",
               [](Reading& reading, const Values& values) {
                 std::optional<Options::Format> format = formatNamed(values[0]);
                 if (!format) return "unknown format " + inQuotes(values[0]) + " (" + formatNameList() + ")";
                 reading.options.format = *format;
                 return std::string();
               },
               formatFits, formatNameList},
    OptionRule{"--output", "-o", 1, "--output needs a file",
               [](Reading& reading, const Values& values) {
                 if (values[0].empty()) return std::string("--output needs a file");
                 reading.options.output = argumentPath(values[0]);
                 return std::string();
               },
               outputFits},
};

// The rule the argument names ("--dir", "-o"), or null.
const OptionRule* ruleNamed(std::string_view name) {
  for (const OptionRule& rule : optionRules)
    if (name == rule.name || (rule.shortName && name == rule.shortName)) return &rule;
  return nullptr;
}

// Whether argument is an option ("--format", "-o", "--dir=x").
bool namesOption(std::string_view argument) {
  if (argument.starts_with("--")) argument = argument.substr(0, argument.find('='));
  return ruleNamed(argument) != nullptr;
}

// What to say when an option's values run out: what it needs, and what it
// got of them ("--compare needs two saved games (slot numbers or files) and
// got one: '7'").
std::string missingValuesError(const OptionRule& rule, const Values& got) {
  std::string error = rule.missingValues;
  if (rule.valuesSaid) error += " (" + rule.valuesSaid() + ")";
  if (got.size() == 1) error += " and got one: " + inQuotes(got[0]);
  return error;
}

ParsedOptions usageError(std::string error) { return {Options{}, std::move(error)}; }

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& arguments, std::span<const FormatChoice> formats) {
  // The values each option was given with, by its place in optionRules.
  std::array<std::optional<Values>, optionRules.size()> given;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string_view name = arguments[i];
    std::optional<std::string> inlineValue;  // --dir=DIR
    if (size_t equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
      inlineValue = std::string(name.substr(equals + 1));
      name = name.substr(0, equals);
    }
    const OptionRule* rule = ruleNamed(name);
    if (!rule) return usageError("unknown argument " + inQuotes(arguments[i]));
    std::optional<Values>& values = given[static_cast<size_t>(rule - optionRules.data())];
    if (values) return usageError(std::string(rule->name) + " is given twice");
    values.emplace();
    if (inlineValue) {
      if (rule->valueCount == 0) return usageError(std::string(rule->name) + " takes no value");
      values->push_back(*inlineValue);
    }
    while (values->size() < rule->valueCount) {
      // An option where a later value should be (--compare 7 --format
      // json) ends the values as the line's end does.
      bool optionNext = i + 1 < arguments.size() && !values->empty() && namesOption(arguments[i + 1]);
      if (i + 1 == arguments.size() || optionNext) return usageError(missingValuesError(*rule, *values));
      values->push_back(arguments[++i]);
    }
  }

  Reading reading;
  reading.formats = formats;
  for (size_t r = 0; r < optionRules.size(); ++r)
    if (given[r])
      if (std::string error = optionRules[r].apply(reading, *given[r]); !error.empty())
        return usageError(error);
  for (size_t r = 0; r < optionRules.size(); ++r)
    if (given[r] && optionRules[r].fits)
      if (std::string error = optionRules[r].fits(reading); !error.empty()) return usageError(error);
  if (reading.help)
    reading.options.command = Options::Command::help;
  else if (reading.version)
    reading.options.command = Options::Command::version;
  return {reading.options, {}};
}

std::vector<int> namedSlots(const Options& options) {
  if (!options.allSlots) return options.slots;
  std::vector<int> slots;
  for (int slot = 1; slot <= slotCountOf(options.edition); ++slot) slots.push_back(slot);
  return slots;
}

std::filesystem::path journalFolder(const Options& options) {
  return options.journal.empty() ? options.folder / defaultJournalName : options.journal;
}

// The usage lines, each a list of pieces wrapped as a line fills, the
// formats of each command from its rows.
std::string usageText(std::span<const FormatChoice> formats) {
  auto formatsOf = [&](Options::Command command) {
    return "[--format " + alternatives(formatNamesOf(formats, command)) + "]";
  };
  using Command = Options::Command;
  const std::vector<std::vector<std::string>> lines{
      {"[--edition savefile|scenario|email]", "[--dir DIR]"},
      {"--report SLOTS", formatsOf(Command::report), "[--output FILE]", "[--edition E]", "[--dir DIR]"},
      {"--list", formatsOf(Command::list), "[--output FILE]", "[--edition E]", "[--dir DIR]"},
      {"--compare A B", formatsOf(Command::compare), "[--output FILE]", "[--journal DIR]", "[--edition E]",
       "[--dir DIR]"},
      {"--record | --watch", "[--journal DIR]", "[--edition E]", "[--dir DIR]"},
      {"--history SLOTS", "[--snapshots FROM..TO]", formatsOf(Command::history), "[--output FILE]",
       "[--journal DIR]", "[--edition E]", "[--dir DIR]"},
      {"--verify", "[--journal DIR]", "[--dir DIR]"},
      {"--restore SNAPSHOT", "[--to SLOT]", "[--journal DIR]", "[--edition E]", "[--dir DIR]"},
      {"--help | --version"},
  };
  constexpr size_t width = 80;  // a line fits an 80-column terminal
  const std::string continued(19, ' ');
  std::string usage;
  for (size_t l = 0; l < lines.size(); ++l) {
    std::string line = l == 0 ? "usage: kestrelmark" : "       kestrelmark";
    for (const std::string& piece : lines[l]) {
      if (line.size() + 1 + piece.size() > width) {
        usage += line + "\n";
        line = continued + piece;
      } else {
        line += " " + piece;
      }
    }
    usage += line + "\n";
  }
  return usage;
}

std::string helpText(const PlatformWords& words, std::span<const FormatChoice> formats) {
  return "kestrelmark - saved-game slots, force reports and rosters for Steel Panthers\n\n" +
         usageText(formats) +
         "\n"
         "With no command it shows the folder's saved-game slots in the " +
         words.terminal +
         ":\n"
         "  Up/Down move, PgUp/PgDn turn the page, Enter writes frc_<e><n>.txt and\n"
         "  ros_<e><n>.txt, C shows the commanders, V the units, H or F1 the title\n"
         "  screen, Esc or Q quits. Ctrl+C is the break key.\n\n"
         "options:\n"
         "  --edition E     savefile (SAVEnnn files, the default), scenario (SCENnnn)\n"
         "                  or email (EMAILn, two slots)\n"
         "  --dir DIR       work in DIR instead of the current folder\n"
         "  --report SLOTS  write the two report files of each slot, no screen needed;\n"
         "                  SLOTS is 'all' or numbers and ranges such as 1-20,42\n"
         "  --format F      what --report writes: text (the report files, the default),\n"
         "                  csv (frc_<e><n>.csv and ros_<e><n>.csv), json (one\n"
         "                  document on stdout, no file) or html (one web page on\n"
         "                  stdout that sorts and filters the tables, needing\n"
         "                  nothing else to open); --list: text or json; --compare:\n"
         "                  text, json, html or markdown (an after-action report to\n"
         "                  post); --history: text, json, csv, html or markdown\n"
         "  --list          print each non-empty slot: number, TAB, title\n"
         "                  (--report and --list only read the folder: an empty\n"
         "                  comment file or saved game is an empty slot, left as it is)\n"
         "  --compare A B   compare two saved games entry by entry, A before and B\n"
         "                  after, each a slot number, a snapshot (SNAPSHOT below;\n"
         "                  7:-1 7 is what changed since the last) or the path of a\n"
         "                  saved game: what changed, what is gone or new; --format\n"
         "                  text (the default), json, html (one web page) or markdown\n"
         "  --output FILE, -o FILE\n"
         "                  with --list, --compare, --history or --report --format\n"
         "                  json or html: the document goes to FILE instead of stdout,\n"
         "                  the same bytes, put in place whole (an old FILE stays as\n"
         "                  it was if writing fails)\n"
         "  --record        keep a copy of each saved game whose bytes are new in the\n"
         "                  campaign journal, one snapshot folder for each (the save\n"
         "                  folder itself is only read)\n"
         "  --watch         --record, then stay and record each save as the game\n"
         "                  writes it, once it has been quiet for 2 s; Ctrl+C ends\n"
         "  --history SLOTS each unit and leader of the slots over the journal's\n"
         "                  snapshots, battle by battle: text (the default), json,\n"
         "                  csv, html or markdown\n"
         "  --snapshots FROM..TO\n"
         "                  with --history: only those snapshots, each end a\n"
         "                  SNAPSHOT or a number of the history (7:-3.., 2..5)\n"
         "  --verify        check every snapshot of the journal against the sizes and\n"
         "                  SHA-256 it keeps, name each damaged one; changes nothing\n"
         "  --restore SNAPSHOT\n"
         "                  write a snapshot's saved game and comment file back into\n"
         "                  its slot (or --to SLOT), once the slot's own are in the\n"
         "                  journal; SNAPSHOT is SLOT:N, the Nth of --history SLOT\n"
         "                  (7:3), SLOT:-N from the newest (7:-1) or a folder name\n"
         "  --journal DIR   the journal's folder (default: kestrelmark-journal in the\n"
         "                  save folder); its format is in the manual\n"
         "  --help, -h      this text\n"
         "  --version       the version\n"
         "Each option is given once, in any order.\n\n"
         "exit status: 0 done, 1 a run-time error, a slot --report could not write or\n"
         "  a saved game --compare could not read,\n"
         "  2 a usage error or a --dir that is missing, no folder or unreadable\n"
         "  (1 when the disk fails to read it),\n"
         "  130 the break key (but 0 for a --watch that has looked at every slot).\n"
         "More in the manual: " +
         words.manual + "\n";
}

}  // namespace km
