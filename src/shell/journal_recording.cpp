// Recording the save folder's slots into the journal, once or as they change.
#include "shell/journal_recording.h"

#include <map>
#include <set>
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
void tell(const SlotOutcome& outcome, Tally& tally, std::ostream& out, std::ostream& err) {
  switch (outcome.kind) {
    case SlotOutcome::Kind::recorded:
      ++tally.made;
      out << outcome.fileName << " recorded as " << outcome.snapshot << "\n";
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

// Every listed slot once, with the lines as --record gives them; stops at
// an end request.
Tally recordAll(const RecordingPlace& place, Journal& journal, EndRequests& ends, std::ostream& out,
                std::ostream& err) {
  Tally tally;
  RecordingPass pass(place.disk, place.folder, place.edition, journal);
  for (int slot = 1; slot <= slotCountOf(place.edition) && !ends.pending(); ++slot)
    tell(pass.record(slot, place.now()), tally, out, err);
  return tally;
}

// The journal's notes on err, each said once in a run.
class OnceNotes {
 public:
  explicit OnceNotes(std::ostream& err) : err_(err) {}
  void operator()(const std::string& words) {
    if (told_.insert(words).second) err_ << prefix << shownText(words) << "\n";
  }

 private:
  std::ostream& err_;
  std::set<std::string> told_;
};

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
  OnceNotes notes(err);
  Journal journal(place.disk, place.journal, std::ref(notes));
  Tally tally;
  try {
    tally = recordAll(place, journal, ends, out, err);
  } catch (const RuntimeError& error) {
    err << prefix << error.what() << "\n";
    return 1;
  }
  out << summaryOf(tally) << "\n";
  return tally.failed > 0 ? 1 : 0;
}

namespace {

// A slot whose recording failed: tried again until it is recorded.
struct Pending {
  int tries = 0;        // tries that failed
  std::string problem;  // what the last said
};

std::string notRecordedList(const Edition& edition, const std::map<int, Pending>& pending) {
  std::string names;
  for (const auto& [slot, failure] : pending) names += (names.empty() ? "" : ", ") + savedGameFileName(edition, slot);
  return names;
}

}  // namespace

int runWatch(const RecordingPlace& place, FolderWatch& watch, std::ostream& out, std::ostream& err,
             const WatchTiming& timing) {
  using Steady = std::chrono::steady_clock;
  OnceNotes notes(err);
  Journal journal(place.disk, place.journal, std::ref(notes));
  try {
    journal.checkWritable();
  } catch (const RuntimeError& error) {
    err << prefix << shownText(utf8OfPath(place.journal)) << ": the journal cannot be written, so nothing is watched: "
        << error.what() << "\n";
    return 1;
  }
  auto timePrefix = [&] { return localTimePrefix(place); };
  const std::map<std::string, int> slotOfName = slotsByFileName(place.edition);
  std::map<int, Steady::time_point> due;  // slot: when its files will have been quiet long enough
  std::map<int, Pending> pending;
  int made = 0;
  int lost = 0;  // saves left unrecorded that are no longer there to record

  // What one try of a slot came to: said, counted, and the slot kept
  // pending (due again after a growing wait) while it fails.
  auto settle = [&](int slot, const SlotOutcome& outcome, Steady::time_point now) {
    auto was = pending.find(slot);
    const std::string fileName = savedGameFileName(place.edition, slot);
    switch (outcome.kind) {
      case SlotOutcome::Kind::recorded:
        ++made;
        out << timePrefix() << outcome.fileName << " recorded as " << outcome.snapshot << "\n";
        out.flush();
        if (was != pending.end())
          err << prefix << fileName << ": recorded at try " << was->second.tries + 1 << "\n";
        break;
      case SlotOutcome::Kind::unchanged:
        break;
      case SlotOutcome::Kind::notAFile:
        err << prefix << outcome.problem << "\n";
        [[fallthrough]];
      case SlotOutcome::Kind::notListed:
        if (was != pending.end()) {
          err << prefix << fileName << ": gone from the folder before it could be recorded\n";
          ++lost;
        }
        break;
      case SlotOutcome::Kind::failed: {
        Pending& failure = pending[slot];
        if (outcome.problem != failure.problem) err << prefix << outcome.problem << "\n";
        if (failure.tries == 0)
          err << prefix << fileName << ": tried again until it is recorded (at growing intervals up to "
              << std::chrono::duration_cast<std::chrono::seconds>(timing.longestRetry).count() << " s)\n";
        failure.problem = outcome.problem;
        auto wait = timing.quiet * (1LL << std::min(failure.tries, 20));
        due[slot] = now + std::min<std::chrono::milliseconds>(wait, timing.longestRetry);
        ++failure.tries;
        return;
      }
    }
    if (was != pending.end()) pending.erase(slot);
  };
  // A try of the slots given, in one pass; a folder that cannot be listed
  // fails them all.
  auto recordSlots = [&](const std::vector<int>& slots, Tally* tally) {
    std::optional<RecordingPass> pass;
    std::string problem;
    try {
      pass.emplace(place.disk, place.folder, place.edition, journal);
    } catch (const RuntimeError& error) {
      problem = error.what();
    }
    for (int slot : slots) {
      if (tally && watch.pending()) break;
      SlotOutcome outcome{SlotOutcome::Kind::failed, {}, {}, problem};
      try {
        if (pass) outcome = pass->record(slot, place.now());
      } catch (const RuntimeError& error) {
        outcome.problem = error.what();  // the journal could not be made again
      }
      if (tally && outcome.kind == SlotOutcome::Kind::unchanged) ++tally->unchanged;
      if (tally && outcome.kind == SlotOutcome::Kind::failed) ++tally->failed;
      settle(slot, outcome, timing.now());
    }
  };

  Tally first;
  std::vector<int> everySlot;
  for (int slot = 1; slot <= slotCountOf(place.edition); ++slot) everySlot.push_back(slot);
  recordSlots(everySlot, &first);
  first.made = made;
  out << summaryOf(first) << "\n";
  out.flush();
  err << prefix << "watching " << shownText(utf8OfPath(place.folder)) << " for saved games (Ctrl+C ends)\n";

  int status = 0;
  while (!watch.pending()) {
    std::optional<std::chrono::milliseconds> timeout;
    if (!due.empty()) {
      Steady::time_point next = due.begin()->second;
      for (const auto& [slot, when] : due) next = std::min(next, when);
      timeout = std::max(std::chrono::milliseconds(0),
                         std::chrono::ceil<std::chrono::milliseconds>(next - timing.now()));
    }
    FolderWake wake = watch.wait(timeout);
    if (wake.kind == FolderWake::Kind::endRequested) break;
    if (wake.kind == FolderWake::Kind::folderGone) {
      err << prefix << shownText(utf8OfPath(place.folder)) << ": no longer watched: " << wake.reason << "\n";
      status = 1;
      break;
    }
    Steady::time_point now = timing.now();
    if (wake.kind == FolderWake::Kind::changed) {
      // More changed than the system could name: every slot is looked at again.
      if (wake.anyName)
        for (const auto& [name, slot] : slotOfName) due[slot] = now + timing.quiet;
      for (const std::string& name : wake.names)
        if (auto it = slotOfName.find(foldCase(name)); it != slotOfName.end()) due[it->second] = now + timing.quiet;
    }
    std::vector<int> quiet;
    for (const auto& [slot, when] : due)
      if (when <= now) quiet.push_back(slot);
    if (quiet.empty()) continue;
    for (int slot : quiet) due.erase(slot);
    recordSlots(quiet, nullptr);
  }
  err << prefix << "stopped watching; " << counted(made, "snapshot", "snapshots") << " made";
  if (!pending.empty())
    err << "; not recorded: " << notRecordedList(place.edition, pending);
  err << "\n";
  if (!pending.empty() || lost > 0) status = 1;
  return status;
}

}  // namespace km
