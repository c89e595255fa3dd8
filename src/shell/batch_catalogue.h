// The catalogue for the batch commands (--report, --list): built as the
// start-up builds it, with no console at all, so they run with stdin and
// stdout being anything. They only read the folder: an empty comment file
// or saved game is an empty slot and stays where it is.
#pragma once

#include <optional>
#include <ostream>

#include "runtime/errors/runtime_error.h"
#include "runtime/files/files.h"
#include "shell/catalogue.h"
#include "shell/options.h"

namespace km {

// The catalogue of options.folder in options.edition, deleting nothing; or
// nothing when a file service failed while building it, said on err.
inline std::optional<Catalogue> readBatchCatalogue(FileSystem& files, const Options& options,
                                                   std::ostream& err) {
  Catalogue catalogue(options.folder, options.edition);
  catalogue.deletesEmptyFiles = false;
  try {
    buildCatalogue(files, catalogue);
  } catch (const RuntimeError& error) {
    err << "kestrelmark: " << error.what() << "\n";
    return std::nullopt;
  }
  return catalogue;
}

}  // namespace km
