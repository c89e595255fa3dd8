// The catalogue for the batch commands (--report, --list): built as the
// start-up builds it, with no console at all, so they run with stdin and
// stdout being anything. They only read the folder: an empty comment file
// or saved game is an empty slot and stays where it is.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "runtime/errors/runtime_error.h"
#include "runtime/files/files.h"
#include "runtime/text/shown_text.h"
#include "shell/catalogue.h"
#include "shell/options.h"

namespace km {

// The catalogue of options.folder in options.edition, deleting nothing and
// going on past comment files that cannot be read (unreadableComments); or
// nothing when another file service failed while building it, said on err.
inline std::optional<Catalogue> readBatchCatalogue(FileSystem& files, const Options& options,
                                                   std::ostream& err) {
  Catalogue catalogue(options.folder, options.edition);
  catalogue.deletesEmptyFiles = false;
  catalogue.stopsAtUnreadableComments = false;
  try {
    buildCatalogue(files, catalogue);
  } catch (const RuntimeError& error) {
    err << "kestrelmark: " << shownText(error.what()) << "\n";
    return std::nullopt;
  }
  return catalogue;
}

// The stderr line of a slot whose comment file could not be read:
// "kestrelmark: slot 150: SAVE150.CMT: cannot open: Permission denied".
inline std::string unreadableCommentLine(const UnreadableComment& comment) {
  return "kestrelmark: slot " + std::to_string(comment.slot) + ": " + comment.detail + "\n";
}

// The stderr line of a slot that is empty because one of its files is
// missing or empty: "kestrelmark: slot 7 is empty: SAVE007.CMT is missing
// or empty"; `which` names the slot ("slot 7", "before: slot 7").
inline std::string emptySlotLine(const std::string& which, const std::string& file) {
  return "kestrelmark: " + which + " is empty: " + file + " is missing or empty\n";
}

}  // namespace km
