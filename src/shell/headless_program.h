// The program state for the batch commands (--report, --list): the same
// tables and catalogue the start-up makes, on a console that no terminal
// shows, so they run with stdin and stdout being anything at all. They only
// read the folder: an empty comment file or saved game is an empty slot and
// stays where it is.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/screen/console.h"
#include "runtime/terminal/headless_terminal.h"
#include "runtime/errors/runtime_error.h"
#include "shell/catalogue.h"
#include "shell/command_loop.h"
#include "shell/options.h"
#include "shell/program.h"

namespace km {

struct HeadlessProgram {
  // Builds the catalogue of folder as the start-up does, but deleting
  // nothing and going on past comment files that cannot be read. Another
  // failing file service throws RuntimeError, as it would stop the
  // interactive program.
  HeadlessProgram(FileSystem& files, const std::filesystem::path& folder, const Edition& edition)
      : console(terminal), program(console, files, folder, edition) {
    program.deletesEmptyFiles = false;
    buildCatalogue(program, &unreadableComments);
  }
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  HeadlessTerminal terminal;
  Console console;
  Program program;
  // The slots whose comment file could not be read, marked empty: each gets
  // its line on stderr from the command that meets it.
  std::vector<UnreadableComment> unreadableComments;

  // The stderr line of slot when its comment file could not be read
  // ("kestrelmark: slot 150: SAVE150.CMT: cannot open: ..."); none otherwise.
  std::optional<std::string> unreadableCommentLine(int slot) const {
    for (const UnreadableComment& comment : unreadableComments)
      if (comment.slot == slot) return "kestrelmark: slot " + std::to_string(slot) + ": " + comment.detail + "\n";
    return std::nullopt;
  }
};

// The batch commands' program state for options, on files, or nothing when building
// the catalogue failed; the failure is then told on err.
inline std::unique_ptr<HeadlessProgram> openHeadlessProgram(FileSystem& files,
                                                           const Options& options,
                                                           std::ostream& err) {
  try {
    return std::make_unique<HeadlessProgram>(files, options.folder, options.edition);
  } catch (const RuntimeError& error) {
    err << "kestrelmark: " << error.what() << "\n";
    return nullptr;
  }
}

}  // namespace km
