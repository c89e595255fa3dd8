// Command-line parsing.
#include "shell/options.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "runtime/path_text.h"

namespace km {

namespace {

bool parseNumber(const std::string& text, int& value) {
  if (text.empty() || text.size() > 4) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

// "all", or numbers and ranges separated by commas: "7", "1-20,42".
std::string parseSlots(const std::string& text, Options& options, int slotCount) {
  if (text == "all") {
    options.allSlots = true;
    return {};
  }
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t dash = item.find('-');
    int first = 0;
    int last = 0;
    bool ok = dash == std::string::npos
                  ? parseNumber(item, first) && (last = first, true)
                  : parseNumber(item.substr(0, dash), first) && parseNumber(item.substr(dash + 1), last);
    if (!ok || first > last) return "'" + item + "' is not a slot number or range";
    if (first < 1 || last > slotCount)
      return "slot '" + item + "' is out of range: this edition has slots 1 to " + std::to_string(slotCount);
    for (int slot = first; slot <= last; ++slot)
      if (std::find(options.slots.begin(), options.slots.end(), slot) == options.slots.end())
        options.slots.push_back(slot);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return {};
}

std::optional<Options::Format> formatNamed(const std::string& name) {
  if (name == "text") return Options::Format::text;
  if (name == "json") return Options::Format::json;
  if (name == "csv") return Options::Format::csv;
  return std::nullopt;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  std::string slotText;
  bool haveSlots = false;
  bool haveFormat = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    std::string value;
    bool inlineValue = false;
    if (argument.rfind("--", 0) == 0 && argument.find('=') != std::string::npos) {
      value = argument.substr(argument.find('=') + 1);
      argument = argument.substr(0, argument.find('='));
      inlineValue = true;
    }
    auto takeValue = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= arguments.size()) return false;
      value = arguments[++i];
      return true;
    };
    if (argument == "--help" || argument == "-h") {
      options.command = Options::Command::help;
      return parsed;
    }
    if (argument == "--version") {
      options.command = Options::Command::version;
      return parsed;
    }
    if (argument == "--edition") {
      if (!takeValue()) return {options, "--edition needs a value"};
      std::optional<Edition> edition = editionNamed(value);
      if (!edition) return {options, "unknown edition '" + value + "' (savefile, scenario or email)"};
      options.edition = *edition;
    } else if (argument == "--dir") {
      if (!takeValue() || value.empty()) return {options, "--dir needs a folder"};
      options.folder = pathFromUtf8(value);
    } else if (argument == "--report") {
      if (!takeValue() || value.empty()) return {options, "--report needs slots (all, or e.g. 1-20,42)"};
      if (options.command == Options::Command::list) return {options, "--report and --list go apart"};
      options.command = Options::Command::report;
      slotText = value;
      haveSlots = true;
    } else if (argument == "--format") {
      if (!takeValue()) return {options, "--format needs a value (json, csv or text)"};
      std::optional<Options::Format> format = formatNamed(value);
      if (!format) return {options, "unknown format '" + value + "' (json, csv or text)"};
      options.format = *format;
      haveFormat = true;
    } else if (argument == "--list") {
      if (options.command == Options::Command::report) return {options, "--report and --list go apart"};
      options.command = Options::Command::list;
    } else if (argument == "--record" || argument == "--watch") {
      if (options.command != Options::Command::interactive)
        return {options, argument + " goes with no other command"};
      options.command = argument == "--record" ? Options::Command::record : Options::Command::watch;
    } else if (argument == "--journal") {
      if (!takeValue() || value.empty()) return {options, "--journal needs a folder"};
      options.journal = pathFromUtf8(value);
    } else {
      return {options, "unknown argument '" + arguments[i] + "'"};
    }
  }
  if (haveFormat && options.command != Options::Command::report &&
      options.command != Options::Command::list)
    return {options, "--format goes with --report or --list"};
  if (!options.journal.empty() && options.command != Options::Command::record &&
      options.command != Options::Command::watch)
    return {options, "--journal goes with --record or --watch"};
  if (options.command == Options::Command::list && options.format == Options::Format::csv)
    return {options, "--list prints text or json, not csv"};
  if (haveSlots) {
    std::string error = parseSlots(slotText, options, slotCountOf(options.edition));
    if (!error.empty()) return {options, error};
  }
  return parsed;
}

std::filesystem::path journalFolder(const Options& options) {
  return options.journal.empty() ? options.folder / "kestrelmark-journal" : options.journal;
}

std::string usageText() {
  return "usage: kestrelmark [--edition savefile|scenario|email] [--dir DIR]\n"
         "       kestrelmark --report SLOTS [--format json|csv|text] [--edition E] [--dir DIR]\n"
         "       kestrelmark --list [--format json|text] [--edition E] [--dir DIR]\n"
         "       kestrelmark --record | --watch [--journal DIR] [--edition E] [--dir DIR]\n"
         "       kestrelmark --help | --version\n";
}

std::string helpText() {
  return "kestrelmark - saved-game slots, force reports and leader rosters for Steel Panthers\n\n" +
         usageText() +
         "\n"
         "With no command it shows the saved-game slots of the folder on the terminal:\n"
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
         "                  csv (frc_<e><n>.csv and ros_<e><n>.csv) or json (one\n"
         "                  document on stdout, no file); --list: text or json\n"
         "  --list          print each non-empty slot: number, TAB, title\n"
         "                  (--report and --list only read the folder: an empty\n"
         "                  comment file or saved game is an empty slot, left as it is)\n"
         "  --record        keep a copy of each saved game whose bytes are new in the\n"
         "                  campaign journal (a snapshot folder per copy; the save\n"
         "                  folder is only read)\n"
         "  --watch         --record, then stay and record each saved game the game\n"
         "                  writes, once it has been quiet for 2 s; Ctrl+C ends\n"
         "  --journal DIR   the journal's folder (default: kestrelmark-journal in the\n"
         "                  save folder); the format is in doc/journal.md\n"
         "  --help, -h      this text\n"
         "  --version       the version\n\n"
         "exit status: 0 done, 1 a run-time error or a slot --report could not write,\n"
         "  2 a usage error or a --dir that is missing, no folder or unreadable,\n"
         "  130 the break key. More in the manual: man kestrelmark\n";
}

}  // namespace km
