// Each snapshot's files against its snapshot.json.
#include "journal/journal_check.h"

#include <algorithm>
#include <optional>

#include "journal/damaged_saves.h"
#include "journal/journal.h"
#include "journal/snapshot_folder.h"
#include "journal/snapshot_name.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/text/sha256.h"

namespace km {

namespace fs = std::filesystem;

namespace {

// What is wrong with one kept file; nothing when it is as kept.
std::optional<std::string> problemOf(FileSystem& disk, const fs::path& folder, const std::string& name,
                                     std::optional<long long> bytes,
                                     const std::optional<std::string>& sha256) {
  // The tests run from reading to presence, size and hash, and the first that fails is the only
  // one told. An empty bytes or sha256 means nothing was kept to compare with, and that test is
  // skipped.
  WholeFile file;
  try {
    file = disk.readWhole(folder / pathFromUtf8(name));
  } catch (const RuntimeError& error) {
    return std::string(error.what());  // names the file
  }
  if (!file.exists) return name + " is missing";
  // Tested before the hash because it says more: a file cut short reads "holds 1000 bytes, 4096
  // were kept".
  if (bytes && static_cast<long long>(file.bytes.size()) != *bytes)
    return name + " holds " + std::to_string(file.bytes.size()) + " bytes, " + std::to_string(*bytes) +
           " were kept";
  // Without a kept hash, a change that leaves the size as it was goes unnoticed.
  if (sha256 && sha256Hex(file.bytes) != *sha256)
    return name + " is not the file that was kept (its SHA-256 differs)";
  return std::nullopt;
}

// The damaged saves kept in the journal's damaged/, each checked against
// its damaged.json.
void checkDamagedSaves(FileSystem& disk, const fs::path& journal, JournalCheck& check) {
  const fs::path kept = journal / damagedFolderName;
  std::vector<std::string> names = disk.subfolders(kept);
  // Sorted so that the report's order does not hang on how the disk lists folders.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string shown = std::string(damagedFolderName) + "/" + name;
    if (Journal::isTemporaryName(name)) {
      check.temporaries.push_back(shown);
      continue;
    }
    // Unlike checkJournal(), which reports names that nearly fit, this passes over any other
    // folder without a word.
    if (!parseSnapshotName(name)) continue;
    KeptDamagedSave save{shown, {}, {}};
    const fs::path folder = kept / pathFromUtf8(name);
    // Stays empty when the facts file is missing, fails to read or does not parse. The save is
    // then listed with that problem alone, its files unchecked, as there is nothing to check them
    // against.
    std::optional<DamagedSaveFacts> facts;
    try {
      WholeFile file = disk.readWhole(folder / damagedFactsName);
      if (!file.exists)
        save.problems.push_back(std::string(damagedFactsName) + " is missing");
      else if (!(facts = parseDamagedJson(file.bytes)))
        save.problems.push_back(std::string(damagedFactsName) +
                                " is not a damaged save's (cut short or changed)");
    } catch (const RuntimeError& error) {
      save.problems.push_back(error.what());
    }
    if (facts) {
      save.why = facts->why;
      for (const KeptFile& file : facts->files)
        if (auto problem = problemOf(disk, folder, file.file, file.bytes, file.sha256))
          save.problems.push_back(*problem);
    }
    // Whole saves are listed as well, with no problems; of the snapshots, only the faulty ones are
    // listed and the whole ones counted.
    check.damagedSaves.push_back(std::move(save));
  }
}

}  // namespace

JournalCheck checkJournal(FileSystem& disk, const fs::path& journal) {
  JournalCheck check;
  std::vector<std::string> names = disk.subfolders(journal);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (Journal::isTemporaryName(name)) {
      check.temporaries.push_back(name);
      continue;
    }
    // Folders whose names do not even resemble a snapshot's are not reported; one that resembles
    // it but does not parse is, with the reason.
    if (!looksLikeSnapshotName(name)) continue;
    std::optional<SnapshotName> parsed = parseSnapshotName(name);
    if (!parsed) {
      check.notSnapshots.push_back({name, whyNotSnapshotName(name)});
      continue;
    }
    SnapshotFolder folder;
    try {
      folder = readSnapshotFolder(disk, journal, *parsed);
    } catch (const RuntimeError& error) {  // the disk failed it: the rest is checked all the same
      check.damaged.push_back({name, {error.what()}});
      continue;
    }
    // The folder could be read but holds no snapshot, which is reported apart from damage to a
    // real one.
    if (!folder.entry) {
      check.notSnapshots.push_back({name, folder.whyNot});
      continue;
    }
    const SnapshotFacts& facts = folder.entry->facts;
    const fs::path path = journal / pathFromUtf8(name);
    DamagedSnapshot damage{name, {}};
    if (auto problem = problemOf(disk, path, facts.file, facts.bytes, facts.sha256))
      damage.problems.push_back(*problem);
    if (facts.commentFile)
      if (auto problem = problemOf(disk, path, *facts.commentFile, std::nullopt, facts.commentSha256))
        damage.problems.push_back(*problem);
    if (!damage.problems.empty()) {
      check.damaged.push_back(std::move(damage));
      continue;
    }
    // Reached only when no file had a problem. Snapshots without a hash are counted in both: five
    // whole ones, two of them without, give 5 and 2.
    ++check.whole;
    if (!facts.sha256) ++check.wholeWithoutHashes;
  }
  checkDamagedSaves(disk, journal, check);
  return check;
}

}  // namespace km
