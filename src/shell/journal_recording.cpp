// Recording the save folder's slots into the journal, once or as they change.
#include "shell/journal_recording.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>

#include "journal/journal.h"
#include "journal/slot_recording.h"
#include "savedgame/slot_files.h"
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
  int notLookedAt = 0;  // slots with a saved game an end request came before
  // Why the run stopped with no slot recordable (the journal cannot be made).
  std::optional<std::string> stopped;
};

std::string counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string summaryOf(const Tally& tally) {
  std::string line = counted(tally.made, "snapshot", "snapshots") + " made, " +
                     counted(tally.unchanged, "slot", "slots") + " unchanged";
  if (tally.failed > 0) line += ", " + counted(tally.failed, "slot", "slots") + " not recorded";
  if (tally.notLookedAt > 0)
    line += "; stopped with " + counted(tally.notLookedAt, "slot", "slots") + " not looked at";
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
    case SlotOutcome::Kind::notAFile:  // a pipe or a device that stands for a save cannot be kept: a failure
    case SlotOutcome::Kind::failed:
    case SlotOutcome::Kind::noJournal:
      ++tally.failed;
      err << prefix << shownText(outcome.problem) << "\n";
      break;
  }
}

// How many of slots have a saved game in the folder: those an end request
// kept from being looked at.
int slotsWithSaves(const RecordingPlace& place, std::span<const int> slots) {
  try {
    FolderIndex files(place.disk.fileNames(place.folder));
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [&](int slot) {
      return files.find(savedGameFileName(place.edition, slot)).has_value();
    }));
  } catch (const RuntimeError&) {
    return static_cast<int>(slots.size());
  }
}

// Every listed slot once, with the lines as --record gives them; stops at
// an end request.
Tally recordAll(const RecordingPlace& place, Journal& journal, EndRequests& ends, std::ostream& out,
                std::ostream& err) {
  Tally tally;
  RecordingPass pass(place.disk, place.folder, place.edition, journal);
  std::vector<int> slots;
  for (int slot = 1; slot <= slotCountOf(place.edition); ++slot) slots.push_back(slot);
  for (size_t i = 0; i < slots.size(); ++i) {
    if (ends.pending()) {
      tally.notLookedAt = slotsWithSaves(place, std::span(slots).subspan(i));
      break;
    }
    SlotOutcome outcome = pass.record(slots[i], place.now());
    if (outcome.kind == SlotOutcome::Kind::noJournal) {
      tally.stopped = outcome.problem;
      break;
    }
    tell(outcome, tally, out, err);
  }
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
  } catch (const RuntimeError& error) {  // the save folder or the journal cannot be listed
    err << prefix << shownText(error.what()) << "; nothing recorded\n";
    return 1;
  }
  if (tally.stopped) {
    err << prefix << shownText(*tally.stopped) << "\n";
    return 1;
  }
  out << summaryOf(tally) << "\n";
  return tally.failed > 0 ? 1 : 0;
}

namespace {

using Steady = std::chrono::steady_clock;

// A slot whose recording failed: tried again until it is recorded.
struct Pending {
  int tries = 0;        // tries that failed
  std::string problem;  // what the last said
};

// One --watch: the slots waiting for their quiet time, those whose
// recording failed, and what was made.
class WatchRun {
 public:
  WatchRun(const RecordingPlace& place, FolderWatch& watch, std::ostream& out, std::ostream& err,
           const WatchTiming& timing)
      : place_(place),
        watch_(watch),
        out_(out),
        err_(err),
        timing_(timing),
        notes_(err),
        journal_(place.disk, place.journal, std::ref(notes_)),
        slotOfName_(slotsByFileName(place.edition)) {}

  WatchEnd run() {
    try {
      journal_.checkWritable();
    } catch (const RuntimeError& error) {
      err_ << prefix << shownText(utf8OfPath(place_.journal))
           << ": the journal cannot be written, so nothing is watched: " << shownText(error.what()) << "\n";
      return {1};
    }
    Tally first;
    std::vector<int> everySlot;
    for (int slot = 1; slot <= slotCountOf(place_.edition); ++slot) everySlot.push_back(slot);
    recordSlots(everySlot, &first);
    first.made = made_;
    out_ << summaryOf(first) << "\n";
    out_.flush();
    // Stopped before it had looked at every slot: it never watched.
    if (first.notLookedAt > 0) return {pending_.empty() ? 0 : 1, true};
    err_ << prefix << "watching " << shownText(utf8OfPath(place_.folder))
         << " for saved games (Ctrl+C ends)\n";

    int status = 0;
    while (!watch_.pending()) {
      FolderWake wake = watch_.wait(timeoutToNextDue());
      if (wake.kind == FolderWake::Kind::endRequested) break;
      if (wake.kind == FolderWake::Kind::folderGone) {
        err_ << prefix << shownText(utf8OfPath(place_.folder)) << ": no longer watched: " << wake.reason
             << "\n";
        status = 1;
        break;
      }
      const Steady::time_point now = timing_.now();
      if (wake.kind == FolderWake::Kind::changed) markChanged(wake, now);
      std::vector<int> quiet;
      for (const auto& [slot, when] : due_)
        if (when <= now) quiet.push_back(slot);
      for (int slot : quiet) due_.erase(slot);
      if (!quiet.empty()) recordSlots(quiet, nullptr);
    }
    err_ << prefix << "stopped watching; " << counted(made_, "snapshot", "snapshots") << " made";
    if (!pending_.empty()) {
      err_ << "; not recorded:";
      const char* separator = " ";
      for (const auto& [slot, failure] : pending_) {
        err_ << separator << savedGameFileName(place_.edition, slot);
        separator = ", ";
      }
    }
    err_ << "\n";
    return {!pending_.empty() || lost_ > 0 ? 1 : status};
  }

 private:
  // Until the first slot is due; for ever when none is.
  std::optional<std::chrono::milliseconds> timeoutToNextDue() const {
    if (due_.empty()) return std::nullopt;
    Steady::time_point next = due_.begin()->second;
    for (const auto& [slot, when] : due_) next = std::min(next, when);
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::ceil<std::chrono::milliseconds>(next - timing_.now()));
  }

  // Each slot a changed name is of is due after the quiet time.
  void markChanged(const FolderWake& wake, Steady::time_point now) {
    // More changed than the system could name: every slot is looked at again.
    if (wake.anyName)
      for (const auto& [name, slot] : slotOfName_) due_[slot] = now + timing_.quiet;
    for (const std::string& name : wake.names)
      if (auto it = slotOfName_.find(foldCase(name)); it != slotOfName_.end())
        due_[it->second] = now + timing_.quiet;
  }

  // A try of the slots given, in one pass (counted in tally, when given,
  // as --record counts); a folder that cannot be listed fails them all.
  void recordSlots(const std::vector<int>& slots, Tally* tally) {
    std::optional<RecordingPass> pass;
    std::string problem;
    try {
      pass.emplace(place_.disk, place_.folder, place_.edition, journal_);
    } catch (const RuntimeError& error) {
      problem = error.what();
    }
    for (size_t i = 0; i < slots.size(); ++i) {
      const int slot = slots[i];
      if (tally && watch_.pending()) {
        tally->notLookedAt = slotsWithSaves(place_, std::span(slots).subspan(i));
        break;
      }
      SlotOutcome outcome{SlotOutcome::Kind::failed, {}, {}, problem};
      if (pass) outcome = pass->record(slot, place_.now());
      // The journal cannot be made (again): the slot waits as any failed one.
      if (outcome.kind == SlotOutcome::Kind::noJournal) outcome.kind = SlotOutcome::Kind::failed;
      if (tally && outcome.kind == SlotOutcome::Kind::unchanged) ++tally->unchanged;
      if (tally && outcome.kind == SlotOutcome::Kind::failed) ++tally->failed;
      settle(slot, outcome);
    }
  }

  // What one try of a slot came to: said, counted, and the slot kept
  // pending (due again after a doubling wait) while it fails.
  void settle(int slot, const SlotOutcome& outcome) {
    auto was = pending_.find(slot);
    const std::string fileName = savedGameFileName(place_.edition, slot);
    switch (outcome.kind) {
      case SlotOutcome::Kind::recorded:
        ++made_;
        out_ << localTimePrefix(place_) << outcome.fileName << " recorded as " << outcome.snapshot << "\n";
        out_.flush();
        if (was != pending_.end())
          err_ << prefix << fileName << ": recorded at try " << was->second.tries + 1 << "\n";
        break;
      case SlotOutcome::Kind::unchanged:
        break;
      case SlotOutcome::Kind::notAFile:
        err_ << prefix << shownText(outcome.problem) << "\n";
        [[fallthrough]];
      case SlotOutcome::Kind::notListed:
        if (was != pending_.end()) {
          err_ << prefix << fileName << ": gone from the folder before it could be recorded\n";
          ++lost_;
        }
        break;
      case SlotOutcome::Kind::failed:
      case SlotOutcome::Kind::noJournal: {
        Pending& failure = pending_[slot];
        if (outcome.problem != failure.problem) err_ << prefix << shownText(outcome.problem) << "\n";
        if (failure.tries == 0)
          err_ << prefix << fileName << ": tried again until it is recorded (at growing intervals up to "
               << std::chrono::duration_cast<std::chrono::seconds>(timing_.longestRetry).count() << " s)\n";
        failure.problem = outcome.problem;
        auto wait = timing_.quiet * (1LL << std::min(failure.tries, 20));
        due_[slot] = timing_.now() + std::min<std::chrono::milliseconds>(wait, timing_.longestRetry);
        ++failure.tries;
        return;
      }
    }
    if (was != pending_.end()) pending_.erase(was);
  }

  const RecordingPlace& place_;
  FolderWatch& watch_;
  std::ostream& out_;
  std::ostream& err_;
  const WatchTiming& timing_;
  OnceNotes notes_;
  Journal journal_;
  const std::map<std::string, int> slotOfName_;
  std::map<int, Steady::time_point> due_;  // slot: when its files will have been quiet long enough
  std::map<int, Pending> pending_;
  int made_ = 0;
  int lost_ = 0;  // saves left unrecorded that are no longer there to record
};

}  // namespace

WatchEnd runWatch(const RecordingPlace& place, FolderWatch& watch, std::ostream& out, std::ostream& err,
                  const WatchTiming& timing) {
  return WatchRun(place, watch, out, err, timing).run();
}

}  // namespace km
