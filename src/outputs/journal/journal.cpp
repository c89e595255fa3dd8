// The journal's snapshots listed, read and added.
#include "outputs/journal/journal.h"

#include <algorithm>
#include <random>

#include "runtime/files/path_text.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/files.h"
#include "runtime/text/sha256.h"

namespace km {

namespace fs = std::filesystem;

const char* const defaultJournalName = "kestrelmark-journal";

namespace {

constexpr const char* factsName = snapshotFactsName;
// Far more snapshots of one saved game in one second than any game makes.
constexpr int maxNumberInSecond = 10000;

// ".kestrelmark-<random>.tmp": never a snapshot's name, and no other run's.
std::string temporaryName() {
  std::random_device random;
  return ".kestrelmark-" + std::to_string(random()) + std::to_string(random()) + ".tmp";
}

// A kept file read back; one that is gone, or is no regular file (a folder,
// a named pipe put there by hand), is an error saying which.
std::string readKept(DurableFiles& disk, const fs::path& path) {
  WholeFile file = disk.readWhole(path);
  if (file.exists) return std::move(file.bytes);
  std::string named = utf8OfPath(path.parent_path().filename() / path.filename());
  std::vector<SpecialFile> specials = disk.specialFiles(path.parent_path());
  auto special = std::find_if(specials.begin(), specials.end(),
                              [&](const SpecialFile& s) { return s.name == utf8OfPath(path.filename()); });
  if (special != specials.end())
    raiseError(errPathAccess, atOpenSavedGame,
               named + " is " + specialFileWords(special->kind) + " in the journal, not a file");
  raiseError(errFileNotFound, atOpenSavedGame, named + ": missing from the journal");
}

// Removes the temporary folder of a snapshot that did not reach its place.
class TemporaryFolder {
 public:
  TemporaryFolder(DurableFiles& disk, fs::path path) : disk_(disk), path_(std::move(path)) {}
  ~TemporaryFolder() {
    if (!placed_) disk_.removeOwnFolder(path_);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& path() const { return path_; }
  void placed() { placed_ = true; }

 private:
  DurableFiles& disk_;
  fs::path path_;
  bool placed_ = false;
};

}  // namespace

std::vector<JournalEntry> Journal::snapshotsOf(const std::string& edition, int slot, const std::string& stem) const {
  return snapshotsOf(edition, std::map<int, std::string>{{slot, stem}});
}

std::vector<JournalEntry> Journal::snapshotsOf(const std::string& edition,
                                               const std::map<int, std::string>& stemOfSlot) const {
  std::map<std::string, int> slotOfStem;
  for (const auto& [slot, stem] : stemOfSlot) slotOfStem[foldCase(stem)] = slot;
  std::vector<JournalEntry> entries;
  for (const std::string& folderName : disk_.subfolders(folder_)) {
    std::optional<SnapshotName> name = parseSnapshotName(folderName);
    if (!name) continue;
    auto slot = slotOfStem.find(foldCase(name->stem));
    if (slot == slotOfStem.end()) continue;
    WholeFile facts = disk_.readWhole(folder_ / pathFromUtf8(folderName) / factsName);
    if (!facts.exists) continue;
    std::optional<SnapshotFacts> parsed = parseSnapshotJson(facts.bytes);
    if (!parsed || parsed->edition != edition || parsed->slot != slot->second) continue;
    entries.push_back({std::move(*name), std::move(*parsed)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const JournalEntry& a, const JournalEntry& b) { return a.name < b.name; });
  return entries;
}

std::optional<JournalEntry> Journal::snapshotNamed(const std::string& folderName) const {
  std::optional<SnapshotName> name = parseSnapshotName(folderName);
  if (!name || !hasFolder(folderName)) return std::nullopt;
  WholeFile facts = disk_.readWhole(folder_ / pathFromUtf8(folderName) / factsName);
  if (!facts.exists) return std::nullopt;
  std::optional<SnapshotFacts> parsed = parseSnapshotJson(facts.bytes);
  if (!parsed) return std::nullopt;
  return JournalEntry{std::move(*name), std::move(*parsed)};
}

bool Journal::hasFolder(const std::string& folderName) const {
  std::vector<std::string> folders = disk_.subfolders(folder_);
  return std::find(folders.begin(), folders.end(), folderName) != folders.end();
}

fs::path Journal::folderOf(const JournalEntry& entry) const {
  return folder_ / pathFromUtf8(entry.name.folderName());
}

std::string Journal::savedGameBytesOf(const JournalEntry& entry) const {
  return readKept(disk_, folderOf(entry) / pathFromUtf8(entry.facts.file));
}

std::optional<std::string> Journal::commentOf(const JournalEntry& entry) const {
  if (!entry.facts.commentFile) return std::nullopt;
  return readKept(disk_, folderOf(entry) / pathFromUtf8(*entry.facts.commentFile));
}

std::string Journal::add(NewSnapshot snapshot) {
  snapshot.facts.recorded = isoUtcText(snapshot.recorded);
  snapshot.facts.sha256 = sha256Hex(snapshot.savedGame);
  if (snapshot.comment && snapshot.facts.commentFile) snapshot.facts.commentSha256 = sha256Hex(*snapshot.comment);
  if (disk_.makeFolder(folder_)) disk_.flushFolder(folder_.parent_path().empty() ? "." : folder_.parent_path());
  fs::path temporaryPath = folder_ / temporaryName();
  if (!disk_.makeFolder(temporaryPath))
    raiseError(errPathAccess, atCreateFile, utf8OfPath(temporaryPath.filename()) + ": there already");
  TemporaryFolder temporary(disk_, temporaryPath);
  disk_.writeFlushed(temporary.path() / pathFromUtf8(snapshot.facts.file), snapshot.savedGame);
  if (snapshot.comment && snapshot.facts.commentFile)
    disk_.writeFlushed(temporary.path() / pathFromUtf8(*snapshot.facts.commentFile), *snapshot.comment);
  // Last: a folder without it is no snapshot to any reader.
  disk_.writeFlushed(temporary.path() / factsName, snapshotJson(snapshot.facts));
  disk_.flushFolder(temporary.path());
  SnapshotName name{compactUtcText(snapshot.recorded), snapshot.stem, 1};
  while (!disk_.renameFolderNoReplace(temporary.path(), folder_ / pathFromUtf8(name.folderName()))) {
    if (++name.number > maxNumberInSecond)
      raiseError(errPathAccess, atWriteFile, name.folderName() + ": too many snapshots in one second");
  }
  temporary.placed();
  disk_.flushFolder(folder_);
  return name.folderName();
}

bool Journal::isTemporaryName(const std::string& name) {
  const std::string start = ".kestrelmark-", end = ".tmp";
  if (name.size() <= start.size() + end.size() || !name.starts_with(start) || !name.ends_with(end)) return false;
  for (size_t i = start.size(); i < name.size() - end.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

void Journal::removeStaleTemporaries() { disk_.removeStaleFolders(folder_, isTemporaryName, staleTemporaryAge); }

}  // namespace km
