// The names of the commands and of the formats.
#include "outputs/formats/format_choice.h"

#include <array>

namespace km {

namespace {

struct FormatName {
  Format format;
  const char* name;
};
// In the order a sentence names them.
constexpr std::array formatNames{FormatName{Format::json, "json"}, FormatName{Format::csv, "csv"},
                                 FormatName{Format::html, "html"}, FormatName{Format::markdown, "markdown"},
                                 FormatName{Format::text, "text"}};

}  // namespace

const char* formatName(Format format) {
  for (const FormatName& named : formatNames)
    if (named.format == format) return named.name;
  return "";
}

std::optional<Format> formatNamed(const std::string& name) {
  for (const FormatName& named : formatNames)
    if (name == named.name) return named.format;
  return std::nullopt;
}

std::string formatNameList() {
  std::string list;
  for (size_t i = 0; i < formatNames.size(); ++i) {
    if (i > 0) list += i + 1 == formatNames.size() ? " or " : ", ";
    list += formatNames[i].name;
  }
  return list;
}

const char* commandOptionName(Command command) {
  switch (command) {
    case Command::report:
      return "--report";
    case Command::list:
      return "--list";
    case Command::compare:
      return "--compare";
    case Command::record:
      return "--record";
    case Command::watch:
      return "--watch";
    case Command::history:
      return "--history";
    case Command::verify:
      return "--verify";
    case Command::restore:
      return "--restore";
    case Command::help:
      return "--help";
    case Command::version:
      return "--version";
    case Command::interactive:
      break;
  }
  return "";
}

}  // namespace km
