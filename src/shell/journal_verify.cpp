// The lines of --verify.
#include "shell/journal_verify.h"

#include <string>

#include "journal/journal_check.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"

namespace km {

namespace {

std::string counted(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

int runVerify(FileSystem& files, const std::filesystem::path& journal, std::ostream& out, std::ostream& err) {
  const std::string shownJournal = shownText(utf8OfPath(journal));
  if (std::optional<FileFailure> failure = files.listingFailure(journal)) {
    err << "kestrelmark: " << shownJournal << ": cannot read the journal: " << failure->reason << "\n";
    return 1;
  }
  JournalCheck check;
  try {
    check = checkJournal(files, journal);
  } catch (const RuntimeError& error) {
    err << "kestrelmark: " << shownJournal << ": the journal cannot be read ("
        << shownText(error.wordsAfter(journal)) << "); nothing verified\n";
    return 1;
  }
  for (const DamagedSnapshot& snapshot : check.damaged)
    for (const std::string& problem : snapshot.problems)
      out << shownText(snapshot.folder) << ": damaged: " << shownText(problem) << "\n";
  for (const NotSnapshot& folder : check.notSnapshots)
    out << shownText(folder.folder)
        << ": not a snapshot (every reader passes over it): " << shownText(folder.why) << "\n";
  for (const std::string& temporary : check.temporaries)
    out << shownText(temporary)
        << ": a temporary folder, not a snapshot (being written, or left by a run that "
           "was stopped)\n";
  size_t damagedSavesWhole = 0;
  for (const KeptDamagedSave& save : check.damagedSaves) {
    for (const std::string& problem : save.problems)
      out << shownText(save.folder) << ": damaged: " << shownText(problem) << "\n";
    if (!save.problems.empty()) continue;
    ++damagedSavesWhole;
    out << shownText(save.folder) << ": a save --restore replaced, kept as it was (" << shownText(save.why)
        << "), not a snapshot\n";
  }
  if (check.wholeWithoutHashes > 0)
    out << counted(static_cast<size_t>(check.wholeWithoutHashes), "snapshot", "snapshots")
        << " recorded before hashes were kept: checked by the saved game's size only\n";
  std::string summary = counted(static_cast<size_t>(check.whole), "snapshot", "snapshots") + " verified, " +
                        std::to_string(check.damaged.size()) + " damaged";
  if (!check.notSnapshots.empty())
    summary += ", " + counted(check.notSnapshots.size(), "folder named as a snapshot that is none",
                              "folders named as snapshots that are none");
  if (!check.temporaries.empty())
    summary += ", " + counted(check.temporaries.size(), "temporary folder", "temporary folders") + " left";
  if (!check.damagedSaves.empty())
    summary +=
        ", " + counted(check.damagedSaves.size(), "damaged save", "damaged saves") + " kept by --restore";
  out << summary << "\n";
  return check.damaged.empty() && check.notSnapshots.empty() && damagedSavesWhole == check.damagedSaves.size()
             ? 0
             : 1;
}

}  // namespace km
