// One interactive run, from start-up to its end.
#include "shell/session.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "savedgame/slot_files.h"
#include "runtime/console/fatal_error.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "shell/command_loop.h"

namespace km {

namespace {

// The folder as the user would look for it: absolute, without "." steps.
std::string folderText(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) return utf8OfPath(folder);
  absolute = absolute.lexically_normal();
  if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
  return utf8OfPath(absolute);
}

// Said when the catalogue found no slot with a title: started by a
// double-click where the program was unpacked, say, it showed only empty
// slots.
std::string noSavedGamesNote(const Catalogue& catalogue) {
  if (!catalogue.built) return "";
  const auto titles = catalogue.slotTitles.begin() + 1;
  if (std::any_of(titles, titles + catalogue.slotCount(),
                  [](const std::string& title) { return !title.empty(); }))
    return "";
  return "no saved games found in " + folderText(catalogue.folder) + " (no " +
         commentFileName(catalogue.edition, 1) + " ... " +
         commentFileName(catalogue.edition, catalogue.slotCount()) +
         " with a title); start kestrelmark in the game's save folder, or point it there with --dir FOLDER";
}

SessionEnd endOf(Program& program) {
  try {
    startUp(program);
    runCommandLoop(program);
  } catch (const ProgramEnd& end) {
    return {end.status, end.signal, end.message, {}};
  } catch (const RuntimeError& error) {
    showFatalError(program.console, error);
    return {1, 0, std::string(error.what()) + " (error " + std::to_string(error.code) + ")", {}};
  }
}

}  // namespace

SessionEnd runSession(Program& program) {
  SessionEnd end = endOf(program);
  // A signal's end says nothing more: the terminal may be gone.
  if (end.signal == 0) end.note = noSavedGamesNote(program.catalogue);
  return end;
}

}  // namespace km
