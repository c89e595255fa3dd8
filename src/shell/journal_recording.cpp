// Recording the save folder's slots into the journal, once or as they change.
#include "shell/journal_recording.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "outputs/journal/journal.h"
#include "outputs/slot_files.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/screen/cp437.h"
#include "runtime/text/shown_text.h"
#include "savedgame/side_layout.h"
#include "shell/catalogue.h"

namespace km {

namespace {

constexpr const char* prefix = "kestrelmark: ";

struct SlotOutcome {
  enum class Kind { recorded, unchanged, notListed, failed };
  Kind kind = Kind::notListed;
  std::string text;  // recorded: the line for out; failed: the line for err
};

SlotOutcome failed(const std::string& text) { return {SlotOutcome::Kind::failed, text}; }

// A slot file read whole for a snapshot.
struct SlotFile {
  std::string name;  // as found in the folder
  WholeFile file;
};

// The file of the slot named `expected` (letter case aside); nothing when
// there is none.
std::optional<SlotFile> readSlotFile(const RecordingPlace& place, const std::string& expected) {
  std::optional<std::string> found = place.files.findFile(place.folder, expected);
  if (!found) return std::nullopt;
  WholeFile file = place.disk.readWhole(place.folder / pathFromUtf8(*found));
  if (!file.exists) return std::nullopt;
  return SlotFile{*found, std::move(file)};
}

// The catalogue of the save folder, deleting nothing.
Catalogue readCatalogue(const RecordingPlace& place) {
  Catalogue catalogue(place.folder, place.edition);
  catalogue.deletesEmptyFiles = false;
  buildCatalogue(place.files, catalogue);
  return catalogue;
}

// Records one slot of the catalogue.
SlotOutcome recordSlot(const RecordingPlace& place, Journal& journal, const Catalogue& catalogue, int slot) {
  if (catalogue.isEmpty(slot)) return {};
  const std::string savedName = savedGameFileName(catalogue.edition, slot);
  std::optional<SlotFile> saved;
  std::optional<SlotFile> comment;
  try {
    saved = readSlotFile(place, savedName);
    // An empty saved game is an empty slot, as everywhere in the program.
    if (!saved || saved->file.bytes.empty()) return {};
    comment = readSlotFile(place, commentFileName(catalogue.edition, slot));
  } catch (const RuntimeError& error) {
    return failed(std::string(error.what()) + "; not recorded");
  }
  for (const std::optional<SlotFile>* read : {&saved, &comment})
    if (*read && !(*read)->file.heldStill())
      return failed((*read)->name + ": changed while it was read (the game may be writing it); not recorded");
  const std::string& bytes = saved->file.bytes;
  if (static_cast<long long>(bytes.size()) < savedGameBytesNeeded)
    return failed(saved->name + ": cut short (" + std::to_string(bytes.size()) + " bytes, a saved game has " +
                      std::to_string(savedGameBytesNeeded) + "); not recorded");

  const std::string stem = pathFromUtf8(saved->name).stem().string();
  try {
    std::vector<JournalEntry> earlier = journal.snapshotsOf(catalogue.edition.optionName, slot, stem);
    if (!earlier.empty()) {
      const JournalEntry& newest = earlier.back();
      std::optional<std::string> keptComment = journal.commentOf(newest);
      std::optional<std::string> commentBytes;
      if (comment) commentBytes = comment->file.bytes;
      if (journal.savedGameBytesOf(newest) == bytes && keptComment == commentBytes)
        return {SlotOutcome::Kind::unchanged, {}};
    }
    NewSnapshot snapshot;
    snapshot.recorded = place.now();
    snapshot.stem = stem;
    snapshot.facts.edition = catalogue.edition.optionName;
    snapshot.facts.slot = slot;
    snapshot.facts.title = cp437TextUtf8(catalogue.slotTitles[slot]);
    snapshot.facts.modified = isoUtcText(timeOfUnixNs(saved->file.before.modifiedNs));
    snapshot.facts.bytes = static_cast<long long>(bytes.size());
    snapshot.facts.file = saved->name;
    if (comment) snapshot.facts.commentFile = comment->name;
    snapshot.savedGame = bytes;
    if (comment) snapshot.comment = comment->file.bytes;
    std::string name = journal.add(std::move(snapshot));
    return {SlotOutcome::Kind::recorded, saved->name + " recorded as " + name};
  } catch (const RuntimeError& error) {
    return failed(saved->name + ": cannot record it in " + shownText(utf8OfPath(journal.folder())) + ": " +
                  error.what());
  }
}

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
      out << timePrefix << outcome.text << "\n";
      out.flush();
      break;
    case SlotOutcome::Kind::unchanged:
      ++tally.unchanged;
      break;
    case SlotOutcome::Kind::notListed:
      break;
    case SlotOutcome::Kind::failed:
      ++tally.failed;
      err << prefix << outcome.text << "\n";
      break;
  }
}

// Every listed slot once, with the lines as --record gives them (each
// prefixed with timePrefix() when that is given); stops at an end request.
Tally recordAll(const RecordingPlace& place, Journal& journal, EndRequests& ends,
                const std::function<std::string()>& timePrefix, std::ostream& out, std::ostream& err) {
  Tally tally;
  Catalogue catalogue = readCatalogue(place);
  for (int slot = 1; slot <= catalogue.slotCount() && !ends.pending(); ++slot) {
    SlotOutcome outcome = recordSlot(place, journal, catalogue, slot);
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
      Catalogue catalogue = readCatalogue(place);
      Tally pass;
      for (int slot : quiet) tell(recordSlot(place, journal, catalogue, slot), pass, timePrefix(), out, err);
      tally.made += pass.made;
    } catch (const RuntimeError& error) {
      err << prefix << error.what() << "\n";  // the catalogue could not be read: tried again at the next change
    }
  }
  err << prefix << "stopped watching; " << counted(tally.made, "snapshot", "snapshots") << " made\n";
  return status;
}

}  // namespace km
