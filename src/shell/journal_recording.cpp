// Recording the save folder's slots into the journal, once or as they change.
#include "shell/journal_recording.h"

#include <map>
#include <string>

#include "outputs/journal/journal.h"
#include "outputs/journal/slot_recording.h"
#include "outputs/slot_files.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"

namespace km {

namespace {

constexpr const char* prefix = "kestrelmark: ";

struct Tally {
  int made = 0;
  int unchanged = 0;
  int failed = 0;
};

std::string counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string summaryOf(const Tally& tally) {
  std::string line = counted(tally.made, "snapshot", "snapshots") + " made, " +
                     counted(tally.unchanged, "slot", "slots") + " unchanged";
  if (tally.failed > 0) line += ", " + counted(tally.failed, "slot", "slots") + " not recorded";
  return line;
}

// Says what one slot's recording came to, and counts it.
void tell(const SlotOutcome& outcome, Tally& tally, const std::string& timePrefix, std::ostream& out,
          std::ostream& err) {
  switch (outcome.kind) {
    case SlotOutcome::Kind::recorded:
      ++tally.made;
      out << timePrefix << outcome.fileName << " recorded as " << outcome.snapshot << "\n";
      out.flush();
      break;
    case SlotOutcome::Kind::unchanged:
      ++tally.unchanged;
      break;
    case SlotOutcome::Kind::notListed:
      break;
    case SlotOutcome::Kind::notAFile:
      err << prefix << outcome.problem << "\n";
      break;
    case SlotOutcome::Kind::failed:
      ++tally.failed;
      err << prefix << outcome.problem << "\n";
      break;
  }
}

// Every listed slot once, with the lines as --record gives them (each
// prefixed with timePrefix() when that is given); stops at an end request.
Tally recordAll(const RecordingPlace& place, Journal& journal, EndRequests& ends,
                const std::function<std::string()>& timePrefix, std::ostream& out, std::ostream& err) {
  Tally tally;
  RecordingPass pass(place.disk, place.folder, place.edition, journal);
  for (int slot = 1; slot <= slotCountOf(place.edition) && !ends.pending(); ++slot) {
    SlotOutcome outcome = pass.record(slot, place.now());
    tell(outcome, tally, timePrefix ? timePrefix() : std::string(), out, err);
  }
  return tally;
}

// The slot each of the edition's slot file names stands for, by its
// case-folded name.
std::map<std::string, int> slotsByFileName(const Edition& edition) {
  std::map<std::string, int> slots;
  for (int slot = 1; slot <= slotCountOf(edition); ++slot) {
    slots[foldCase(savedGameFileName(edition, slot))] = slot;
    slots[foldCase(commentFileName(edition, slot))] = slot;
  }
  return slots;
}

std::string localTimePrefix(const RecordingPlace& place) { return localTimeText(place.now()) + "  "; }

}  // namespace

int runRecord(const RecordingPlace& place, EndRequests& ends, std::ostream& out, std::ostream& err) {
  Journal journal(place.disk, place.journal);
  journal.removeStaleTemporaries();
  Tally tally;
  try {
    tally = recordAll(place, journal, ends, nullptr, out, err);
  } catch (const RuntimeError& error) {
    err << prefix << error.what() << "\n";
    return 1;
  }
  out << summaryOf(tally) << "\n";
  return tally.failed > 0 ? 1 : 0;
}

int runWatch(const RecordingPlace& place, FolderWatch& watch, std::ostream& out, std::ostream& err) {
  using Steady = std::chrono::steady_clock;
  Journal journal(place.disk, place.journal);
  journal.removeStaleTemporaries();
  auto timePrefix = [&] { return localTimePrefix(place); };
  Tally tally;
  const std::map<std::string, int> slotOfName = slotsByFileName(place.edition);
  try {
    tally = recordAll(place, journal, watch, timePrefix, out, err);
  } catch (const RuntimeError& error) {
    err << prefix << error.what() << "\n";
    return 1;
  }
  out << summaryOf(tally) << "\n";
  out.flush();
  err << prefix << "watching " << shownText(utf8OfPath(place.folder)) << " for saved games (Ctrl+C ends)\n";

  std::map<int, Steady::time_point> due;  // slot: when its files will have been quiet long enough
  int status = 0;
  while (!watch.pending()) {
    std::optional<std::chrono::milliseconds> timeout;
    if (!due.empty()) {
      Steady::time_point first = due.begin()->second;
      for (const auto& [slot, when] : due) first = std::min(first, when);
      timeout = std::chrono::ceil<std::chrono::milliseconds>(first - Steady::now());
    }
    FolderWake wake = watch.wait(timeout);
    if (wake.kind == FolderWake::Kind::endRequested) break;
    if (wake.kind == FolderWake::Kind::folderGone) {
      err << prefix << shownText(utf8OfPath(place.folder)) << ": no longer watched: " << wake.reason << "\n";
      status = 1;
      break;
    }
    Steady::time_point now = Steady::now();
    if (wake.kind == FolderWake::Kind::changed) {
      if (wake.anyName)
        for (const auto& [name, slot] : slotOfName) due[slot] = now + quietTime;
      for (const std::string& name : wake.names)
        if (auto it = slotOfName.find(foldCase(name)); it != slotOfName.end()) due[it->second] = now + quietTime;
    }
    std::vector<int> quiet;
    for (const auto& [slot, when] : due)
      if (when <= now) quiet.push_back(slot);
    if (quiet.empty()) continue;
    for (int slot : quiet) due.erase(slot);
    try {
      RecordingPass pass(place.disk, place.folder, place.edition, journal);
      Tally passTally;
      for (int slot : quiet) tell(pass.record(slot, place.now()), passTally, timePrefix(), out, err);
      tally.made += passTally.made;
    } catch (const RuntimeError& error) {
      err << prefix << error.what() << "\n";  // the folder could not be listed: tried again at the next change
    }
  }
  err << prefix << "stopped watching; " << counted(tally.made, "snapshot", "snapshots") << " made\n";
  return status;
}

}  // namespace km
