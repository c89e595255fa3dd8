// The command line: which edition, which folder, and whether to run the
// interactive program or one of the batch commands.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/edition.h"

namespace km {

struct Options {
  enum class Command { interactive, report, list, record, watch, help, version };
  Command command = Command::interactive;
  Edition edition = savedGameEdition();
  std::filesystem::path folder = ".";
  enum class Format { text, json, csv };
  Format format = Format::text;  // --format: of the reports, or of the listing (text, json)
  bool allSlots = false;   // --report all
  std::vector<int> slots;  // --report 1-20,42, in the order given, without repeats
  // --journal: the campaign journal's folder; empty for the default,
  // kestrelmark-journal inside the save folder.
  std::filesystem::path journal;
};

// Where the journal is: options.journal, or its default in the save folder.
std::filesystem::path journalFolder(const Options& options);

struct ParsedOptions {
  Options options;
  std::string error;  // non-empty: a usage error, to be shown with the usage
};

ParsedOptions parseOptions(const std::vector<std::string>& arguments);

// The short usage shown on errors and the full text of --help.
std::string usageText();
std::string helpText();

}  // namespace km
