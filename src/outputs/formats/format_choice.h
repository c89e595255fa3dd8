// The words the command line and the table of formats (command_formats.h)
// share: the program's commands, the formats their documents come in, and
// one format of one command with where what it makes goes. Each side reads
// them from here, so that neither needs the other.
#pragma once

#include <optional>
#include <string>

namespace km {

// What the command line asks the program to do; interactive when it names
// no command.
enum class Command {
  interactive,
  report,
  list,
  compare,
  record,
  watch,
  history,
  verify,
  restore,
  help,
  version
};

// --format's values.
enum class Format { text, json, csv, html, markdown };

// document: one document on stdout, or the file --output names; slotFiles:
// files beside each slot's saved game, with a line on stdout for each slot.
enum class Destination { document, slotFiles };

// A format a command takes, and where what it makes goes.
struct FormatChoice {
  Command command;
  Format format;
  Destination destination;
};

// --format's value: "json", "csv", "html", "markdown", "text".
const char* formatName(Format format);
std::optional<Format> formatNamed(const std::string& name);
// Every format's name, as a sentence gives them: "json, csv, html, markdown or text".
std::string formatNameList();

// A command's option: "--report"; "" for the interactive program, which has none.
const char* commandOptionName(Command command);

}  // namespace km
