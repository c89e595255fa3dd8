// References to snapshots read, numbered and resolved.
#include "journal/snapshot_reference.h"

#include <algorithm>
#include <string_view>

#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"
#include "savedgame/slot_files.h"

namespace km {

namespace {

// A whole number of 1 to 9 digits, leading zeros aside; nothing otherwise.
std::optional<int> numberOf(std::string_view digits) {
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  // For zeros alone the search finds nothing, and min turns that into the whole length, so "000"
  // ends up empty and is refused, while "007" becomes "7". Zero is thus never a result.
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  // Nine digits give at most 999999999, which fits an int, also when negated.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int value = 0;
  for (char digit : digits) value = value * 10 + (digit - '0');
  return value;
}

std::string shownJournalOf(const Journal& journal) { return shownText(utf8OfPath(journal.folder())); }

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::optional<SnapshotReference> parseSnapshotReference(const std::string& text) {
  // A colon marks the short form: "7:2" is the second snapshot of slot 7, "7:-1" its newest. "7:0"
  // is refused, as numberOf gives no zero, which leaves slot 0 free to mark a folder name.
  if (size_t colon = text.find(':'); colon != std::string::npos) {
    std::string_view number = std::string_view(text).substr(colon + 1);
    const bool fromNewest = number.starts_with('-');
    if (fromNewest) number.remove_prefix(1);
    std::optional<int> slot = numberOf(std::string_view(text).substr(0, colon));
    std::optional<int> n = numberOf(number);
    if (!slot || !n) return std::nullopt;
    return SnapshotReference{text, *slot, fromNewest ? -*n : *n};
  }
  // Only the pattern is checked here; whether the journal has such a folder is for
  // referencedFolder to find out, which relies on this check when it parses the text again.
  if (!parseSnapshotName(text)) return std::nullopt;
  return SnapshotReference{text, 0, 0};
}

std::vector<NumberedFolder> numberedFolders(const Journal& journal, const Edition& edition,
                                            const std::vector<int>& slots) {
  std::vector<NumberedFolder> folders;
  // The folders of all the slots go into one list, so with several slots the numbers run through
  // them together in order of time.
  for (int slot : slots)
    for (SnapshotName& name : journal.foldersOf(slotFileStem(edition, slot)))
      folders.push_back({std::move(name), slot, 0});
  std::stable_sort(folders.begin(), folders.end(),
                   [](const NumberedFolder& a, const NumberedFolder& b) { return a.name < b.name; });
  // Numbers start at 1 and are given by name alone, without reading the folders, so one that turns
  // out unreadable keeps its number and the others do not shift.
  for (std::size_t i = 0; i < folders.size(); ++i) folders[i].number = i + 1;
  return folders;
}

std::string noSnapshotWayForward(const Journal& journal, const Edition& edition,
                                 const std::vector<int>& slots, const std::string& otherwise) {
  // The first other edition with a folder for one of these slots is the one suggested; the
  // caller's own advice is used when none has any.
  for (const Edition& other : {savedGameEdition(), scenarioEdition(), emailEdition()}) {
    if (other.optionName == edition.optionName) continue;
    std::vector<int> itsSlots;
    for (int slot : slots)
      if (slot <= slotCountOf(other)) itsSlots.push_back(slot);
    if (!itsSlots.empty() && !numberedFolders(journal, other, itsSlots).empty())
      return "--edition " + other.optionName + " names those it holds";
  }
  return otherwise;
}

std::optional<SnapshotName> referencedFolder(const Journal& journal, const Edition& edition,
                                             const SnapshotReference& reference, std::string& problem) {
  const std::string shownReference = shownText(reference.text);
  // Slot 0 means a folder name was given. The edition plays no part in this branch;
  // resolveSnapshot compares it once the facts are read.
  if (reference.slot == 0) {
    SnapshotName name = *parseSnapshotName(reference.text);
    if (!namesSlotSnapshot(name)) {
      problem = shownReference + " is not a snapshot: " + shownText(whyNotSnapshotName(reference.text));
      return std::nullopt;
    }
    std::vector<SnapshotName> folders = journal.foldersOf(name.stem);
    // The whole name is compared as text, so letter case and the number at the end must match
    // exactly.
    auto found = std::find_if(folders.begin(), folders.end(), [&](const SnapshotName& folder) {
      return folder.folderName() == reference.text;
    });
    if (found == folders.end()) {
      // Can be dereferenced because namesSlotSnapshot has already found a slot for this stem.
      const SlotOfStem slot = *slotOfStem(name.stem);
      problem = "the journal " + shownJournalOf(journal) + " holds no snapshot " + shownReference + " (" +
                counted(folders.size(), "folder", "folders") + " of slot " + std::to_string(slot.slot) +
                " of the " + slot.edition.optionName + " edition; --history " + std::to_string(slot.slot) +
                " lists them)";
      return std::nullopt;
    }
    return *found;
  }
  std::vector<NumberedFolder> folders = numberedFolders(journal, edition, {reference.slot});
  const std::size_t count = folders.size();
  // How far to count from the newest end; 0 for a reference that counts from the oldest.
  const std::size_t back = static_cast<std::size_t>(reference.number < 0 ? -reference.number : 0);
  if (reference.number > 0 && static_cast<std::size_t>(reference.number) <= count)
    return folders[static_cast<std::size_t>(reference.number) - 1].name;
  // With five folders, -1 gives index 4, the newest, and -5 gives index 0, the oldest; -6 goes on
  // to the message below, as 6 does from the other end.
  if (reference.number < 0 && back <= count) return folders[count - back].name;
  const std::string slot = std::to_string(reference.slot);
  // Says which references would work: with one snapshot of slot 7 the range reads "7:1", with five
  // "7:1 to 7:5". With none, it points to another edition that holds some, or to the full history.
  problem = shownReference + " names no snapshot: the journal " + shownJournalOf(journal);
  if (count == 0)
    problem += " holds none of slot " + slot + " (" + edition.optionName + "); " +
               noSnapshotWayForward(journal, edition, {reference.slot},
                                    "--history all lists the snapshots it holds");
  else
    problem += " holds " + counted(count, "snapshot", "snapshots") + " of slot " + slot + " (" +
               edition.optionName + "), " +
               (count == 1 ? slot + ":1" : slot + ":1 to " + slot + ":" + std::to_string(count)) + " (" +
               slot + ":-1 the newest; --history " + slot + " lists them)";
  return std::nullopt;
}

ResolvedSnapshot resolveSnapshot(const Journal& journal, const Edition& edition,
                                 const SnapshotReference& reference) {
  ResolvedSnapshot resolved;
  // referencedFolder writes the problem only when it returns nothing, so a result has either an
  // entry or a problem, never both.
  std::optional<SnapshotName> name = referencedFolder(journal, edition, reference, resolved.problem);
  if (!name) return resolved;
  const std::string shownName = shownText(name->folderName());
  SnapshotFolder folder = journal.readFolder(*name);
  // A folder can be found by its name and still be no snapshot once read. The message adds the
  // folder's name to a short reference, so the user can see which folder "7:2" meant.
  if (!folder.entry) {
    resolved.problem =
        (reference.slot == 0 ? shownName : shownText(reference.text) + " (" + shownName + ")") +
        " in the journal " + shownJournalOf(journal) +
        " is not a snapshot that can be read: " + shownText(folder.whyNot) + " (--verify tells more)";
    return resolved;
  }
  // Refuses a snapshot that was named by its folder but belongs to another edition than the one
  // asked for, and tells which edition would reach it.
  if (const std::string& of = folder.entry->facts.edition; of != edition.optionName) {
    resolved.problem = "snapshot " + shownName + " is of the " + shownText(of) + " edition, not " +
                       edition.optionName + " (--edition " + shownText(of) + " names it)";
    return resolved;
  }
  resolved.entry = std::move(folder.entry);
  return resolved;
}

}  // namespace km
