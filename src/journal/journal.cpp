// The journal's snapshots listed, read and added.
#include "journal/journal.h"

#include <algorithm>

#include "runtime/files/path_text.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/text/sha256.h"
#include "savedgame/slot_files.h"

namespace km {

namespace fs = std::filesystem;

// Keeps each saved game as a sub-folder of the journal and answers readers from one cached
// listing. A reader goes from a stem through namesOf() to the listed folder names, and a folder's
// facts are read only when an entry is asked for. The writers, add() and keepDamaged(), gather
// names and bytes and share putFolderWhole(), which fills a temporary folder and renames it into
// place; add() then enters the new name in the cache, if there is one. Neither writer takes the
// lock itself: a caller gets it from lock() or lockIfThere() and holds it around them.
const char* const defaultJournalName = "kestrelmark-journal";
const char* const Journal::lockFileName = ".kestrelmark-lock";

namespace {

constexpr const char* factsName = snapshotFactsName;
// Far more snapshots of one saved game in one second than any game makes.
constexpr int maxNumberInSecond = 10000;

// ".kestrelmark-<random>.tmp": never a snapshot's name, and no other run's.
std::string temporaryName(FileSystem& disk) {
  // Must stay in step with isTemporaryName(), or folders left by a kill are no longer recognised
  // and stay for good.
  return ".kestrelmark-" + std::to_string(disk.randomNumber()) + ".tmp";
}

// A kept file read back; one that is gone, or is no regular file (a folder,
// a named pipe put there by hand), is an error saying which.
std::string readKept(FileSystem& disk, const fs::path& path) {
  // Messages name the file by its snapshot's folder, as in "20270101T103107Z_SAVE008/SAVE008.DAT",
  // since the file name alone is the same in many snapshots.
  const fs::path inJournal = path.parent_path().filename() / path.filename();
  WholeFile file;
  try {
    file = disk.readWhole(path);
  } catch (const RuntimeError& error) {
    // An error that carries no file has no path to replace and goes on as it came.
    if (!error.file) throw;
    FileFailure failure = *error.file;  // told with its snapshot's folder
    failure.path = inJournal;
    failure.wholePath = true;
    throw RuntimeError(error.code, error.counter, std::move(failure));
  }
  if (file.exists) return std::move(file.bytes);
  std::string named = utf8OfPath(inJournal);
  // exists is false both for a file that is gone and for something that is no regular file, so the
  // folder's special entries are searched to tell the two apart.
  std::vector<FolderEntry> specials = disk.specialFiles(path.parent_path());
  auto special = std::find_if(specials.begin(), specials.end(),
                              [&](const FolderEntry& s) { return s.name == utf8OfPath(path.filename()); });
  if (special != specials.end())
    raiseError(errPathAccess, atOpenSavedGame,
               named + " is " + fileKindWords(special->kind) + " in the journal, not a file");
  raiseError(errFileNotFound, atOpenSavedGame, named + ": missing from the journal");
}

// Removes the temporary folder of a snapshot that did not reach its place.
class TemporaryFolder {
 public:
  TemporaryFolder(FileSystem& disk, fs::path path) : disk_(disk), path_(std::move(path)) {}
  ~TemporaryFolder() {
    // Runs when an exception leaves putFolderWhole() before the rename, so a failed write takes
    // its half-filled folder with it.
    if (!placed_) disk_.removeOwnFolder(path_);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& path() const { return path_; }
  void placed() { placed_ = true; }

 private:
  FileSystem& disk_;
  fs::path path_;
  bool placed_ = false;
};

}  // namespace

Journal::Listing& Journal::listing() const {
  if (listing_) return *listing_;
  // Filled apart and stored only at the end: if listing the folder throws, the cache stays empty
  // and the next call tries again.
  Listing listing;
  for (std::string& folderName : disk_.subfolders(folder_)) {
    // Stems are keyed with their case folded, so SAVE008 and save008 share one entry. The key is
    // worked out before push_back() takes the name, as std::move alone moves nothing. A folder
    // that fits none of the three cases is left out silently.
    if (std::optional<SnapshotName> name = parseSnapshotName(folderName); name && namesSlotSnapshot(*name))
      listing.byStem[foldCase(name->stem)].names.push_back(std::move(*name));
    else if (isTemporaryName(folderName))
      listing.temporaries.push_back(std::move(folderName));
    else if (folderName == damagedFolderName)
      listing.damagedSaves = true;
  }
  return listing_.emplace(std::move(listing));
}

const std::vector<SnapshotName>& Journal::StemNames::inOrder() {
  // Sorts the cached names in place, once; add() inserts in order from then on, so the flag stays
  // true.
  if (!sorted) std::sort(names.begin(), names.end());
  sorted = true;
  return names;
}

const SnapshotName& Journal::StemNames::last() const {
  // Needs at least one name, which holds because an entry of byStem is made only together with its
  // first name. An unsorted list is scanned once rather than sorted for a single answer.
  return sorted ? names.back() : *std::max_element(names.begin(), names.end());
}

Journal::StemNames* Journal::namesOf(const std::string& stem) const {
  // The pointer leads into the cached listing: listAgain() ends its life, while adding other stems
  // does not, as unordered_map keeps its elements in place.
  auto found = listing().byStem.find(foldCase(stem));
  return found == listing().byStem.end() ? nullptr : &found->second;
}

void Journal::passOver(const SnapshotName& name, const std::string& why) const {
  note(name.folderName() + " in the journal is passed over: " + why);
}

SnapshotFolder Journal::readFolder(const SnapshotName& name) const {
  return readSnapshotFolder(disk_, folder_, name);
}

std::optional<JournalEntry> Journal::snapshotNamed(const std::string& folderName) const {
  std::optional<SnapshotName> name = parseSnapshotName(folderName);
  StemNames* names = name ? namesOf(name->stem) : nullptr;
  // The lookup by stem ignores letter case, so the full folder name is compared exactly here. A
  // folder made by another program since the listing was taken is not found.
  if (!names || std::find_if(names->names.begin(), names->names.end(), [&](const SnapshotName& listed) {
                  return listed.folderName() == folderName;
                }) == names->names.end())
    return std::nullopt;
  return readFolder(*name).entry;
}

std::optional<JournalEntry> Journal::readEntry(const SnapshotName& name) const {
  SnapshotFolder folder = readFolder(name);
  if (!folder.entry) passOver(name, folder.whyNot);
  return std::move(folder.entry);
}

std::vector<JournalEntry> Journal::snapshotsOf(const std::string& edition, int slot,
                                               const std::string& stem) const {
  return snapshotsOf(edition, std::map<int, std::string>{{slot, stem}});
}

std::vector<JournalEntry> Journal::snapshotsOf(const std::string& edition,
                                               const std::map<int, std::string>& stemOfSlot) const {
  std::vector<JournalEntry> entries;
  for (const auto& [slot, stem] : stemOfSlot) {
    StemNames* names = namesOf(stem);
    if (!names) continue;
    for (const SnapshotName& name : names->inOrder()) {
      std::optional<JournalEntry> entry = readEntry(name);
      // A folder's name tells only time, stem and number, so edition and slot have to come from
      // the facts inside; another edition may use the same stem.
      if (entry && entry->facts.edition == edition && entry->facts.slot == slot)
        entries.push_back(std::move(*entry));
    }
  }
  // Each stem's entries are in order, but the slots were gathered one after another: 10:00 and
  // 12:00 of one slot, then 11:00 of the next, become 10:00, 11:00, 12:00.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const JournalEntry& a, const JournalEntry& b) { return a.name < b.name; });
  return entries;
}

std::optional<JournalEntry> Journal::newestOf(const std::string& edition, int slot,
                                              const std::string& stem) const {
  StemNames* names = namesOf(stem);
  if (!names) return std::nullopt;
  auto isOfSlot = [&](const std::optional<JournalEntry>& entry) {
    return entry && entry->facts.edition == edition && entry->facts.slot == slot;
  };
  // A folder another program holds for now is not passed over: the snapshot
  // in it may well be the newest, and a recorder would keep its save twice.
  auto read = [&](const SnapshotName& name) {
    // Not readEntry(), which would treat a held folder like any other that is no snapshot.
    SnapshotFolder folder = readFolder(name);
    if (folder.held)
      raiseError(errPermissionDenied, atOpenSavedGame, name.folderName() + ": " + folder.whyNot);
    if (!folder.entry) passOver(name, folder.whyNot);
    return std::move(folder.entry);
  };
  // Most often the last folder is the slot's newest snapshot: no order needed.
  if (std::optional<JournalEntry> entry = read(names->last()); isOfSlot(entry)) return entry;
  const std::vector<SnapshotName>& inOrder = names->inOrder();
  // Starts one before the last, which was read above; reading it again would also tell its note
  // twice.
  for (auto name = std::next(inOrder.rbegin()); name != inOrder.rend(); ++name)
    if (std::optional<JournalEntry> entry = read(*name); isOfSlot(entry)) return entry;
  return std::nullopt;
}

std::vector<SnapshotName> Journal::foldersOf(const std::string& stem) const {
  StemNames* names = namesOf(stem);
  return names ? names->inOrder() : std::vector<SnapshotName>{};
}

std::optional<SnapshotName> Journal::latest() const {
  std::optional<SnapshotName> latest;
  for (const auto& [stem, names] : listing().byStem)
    if (const SnapshotName& last = names.last(); !latest || *latest < last) latest = last;
  return latest;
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

std::unique_ptr<FileLock> Journal::lock() {
  // The lock file lies inside the journal, so the folder has to be there first.
  makeJournalFolder();
  return disk_.lockFile(folder_ / lockFileName);
}

std::unique_ptr<FileLock> Journal::lockIfThere() {
  try {
    if (disk_.stat(folder_).kind != FileKind::folder) return nullptr;
  } catch (const RuntimeError&) {
    return nullptr;  // not looked at: taken for not there, as the lock will be once it is made
  }
  return disk_.lockFile(folder_ / lockFileName);
}

// The journal's own name in its parent is flushed once a run, made now or
// not: an earlier run may have made it and failed that flush, and every
// snapshot in it would go with the name at a power cut.
void Journal::makeJournalFolder() {
  // makeFolder() stands first so that it runs every time: a journal deleted meanwhile is made
  // again, and its name flushed again. The flag is set only after the flush, so a flush that
  // throws is tried anew at the next call.
  if (disk_.makeFolder(folder_) || !nameFlushed_) {
    // A journal given as a bare name such as "kestrelmark-journal" has an empty parent path, which
    // means the current folder.
    disk_.flushFolder(folder_.parent_path().empty() ? "." : folder_.parent_path());
    nameFlushed_ = true;
  }
}

void Journal::checkWritable() {
  makeJournalFolder();
  fs::path temporaryPath = folder_ / temporaryName(disk_);
  // A folder already there belongs to someone else; stopping here keeps the next step from
  // removing it.
  if (!disk_.makeFolder(temporaryPath))
    raiseError(errPathAccess, atCreateFile, FileFailure{temporaryPath, "there already"});
  disk_.removeOwnFolder(temporaryPath);
}

SnapshotName Journal::putFolderWhole(const fs::path& parent, SnapshotName name,
                                     const std::vector<std::pair<std::string, const std::string*>>& files) {
  fs::path temporaryPath = parent / temporaryName(disk_);
  if (!disk_.makeFolder(temporaryPath))
    raiseError(errPathAccess, atCreateFile, FileFailure{temporaryPath, "there already"});
  TemporaryFolder temporary(disk_, temporaryPath);
  for (const auto& [file, bytes] : files) disk_.writeFlushed(temporary.path() / pathFromUtf8(file), *bytes);
  // Flushed before the rename, so that the final name never reaches the disk ahead of the files it
  // stands for.
  disk_.flushFolder(temporary.path());
  // The rename itself finds out whether a name is taken, leaving no gap between a check and the
  // move. Starting from 1, a taken name is tried as 2, then 3, up to 10000; reaching 10001 is an
  // error.
  while (!disk_.renameNoReplace(temporary.path(), parent / pathFromUtf8(name.folderName()))) {
    if (++name.number > maxNumberInSecond)
      raiseError(errPathAccess, atWriteFile,
                 FileFailure{parent / pathFromUtf8(name.folderName()), "too many snapshots in one second"});
  }
  // The temporary name is gone after the rename, so the destructor must not try to remove it, even
  // if the flush below throws.
  temporary.placed();
  disk_.flushFolder(parent);
  return name;
}

std::string Journal::add(NewSnapshot snapshot) {
  snapshot.facts.recorded = isoUtcText(snapshot.recorded);
  snapshot.facts.sha256 = sha256Hex(snapshot.savedGame);
  // The comment is hashed and stored only when both its bytes and its file name are given; the
  // same test guards the file list below.
  if (snapshot.comment && snapshot.facts.commentFile)
    snapshot.facts.commentSha256 = sha256Hex(*snapshot.comment);
  makeJournalFolder();
  SnapshotName name{compactUtcText(snapshot.recorded), snapshot.stem, 1};
  // Equal names count as not after. If the latest is 10:31:07, SAVE008, number 1 and the clock now
  // says 10:20:00, the new SAVE008 takes 10:31:07 and number 1, which is still not after it, so it
  // becomes number 2.
  if (const std::optional<SnapshotName>& after = snapshot.after; after && !(*after < name)) {
    name = SnapshotName{after->recorded, snapshot.stem, after->number};
    if (!(*after < name)) ++name.number;
  }
  // Holds pointers, not copies: snapshot and the facts text have to outlive putFolderWhole(),
  // which reads the bytes through them.
  std::vector<std::pair<std::string, const std::string*>> files{{snapshot.facts.file, &snapshot.savedGame}};
  if (snapshot.comment && snapshot.facts.commentFile)
    files.emplace_back(*snapshot.facts.commentFile, &*snapshot.comment);
  // Last: a folder without it is no snapshot to any reader.
  const std::string facts = snapshotJson(snapshot.facts);
  files.emplace_back(factsName, &facts);
  name = putFolderWhole(folder_, name, files);
  // Only now is the final number known and the folder in place. Without a cached listing nothing
  // is needed, as the next one will find the folder.
  if (listing_) {
    StemNames& ofStem = listing_->byStem[foldCase(name.stem)];
    // Inserting in place keeps a sorted list sorted; an unsorted one may take the name at its end,
    // since its readers sort or scan it anyway.
    if (ofStem.sorted)
      ofStem.names.insert(std::upper_bound(ofStem.names.begin(), ofStem.names.end(), name), name);
    else
      ofStem.names.push_back(name);
  }
  return name.folderName();
}

std::string Journal::keepDamaged(const DamagedSave& save) {
  DamagedSaveFacts facts{save.edition, save.slot, isoUtcText(save.kept), save.why, {}};
  std::vector<std::pair<std::string, const std::string*>> files;
  for (const auto& [file, bytes] : save.files) {
    facts.files.push_back({file, static_cast<long long>(bytes.size()), sha256Hex(bytes)});
    files.emplace_back(file, &bytes);
  }
  const std::string json = damagedJson(facts);
  files.emplace_back(damagedFactsName, &json);
  makeJournalFolder();
  const fs::path damaged = folder_ / damagedFolderName;
  // putFolderWhole() flushes damaged/ but not the journal above it, so a newly made damaged/ needs
  // its own name flushed here, or a power cut could take it with all it holds.
  if (disk_.makeFolder(damaged)) disk_.flushFolder(folder_);
  SnapshotName name = putFolderWhole(damaged, {compactUtcText(save.kept), save.stem, 1}, files);
  return std::string(damagedFolderName) + "/" + name.folderName();
}

void Journal::removeDamagedTemporaries(bool lockHeld) const {
  if (!listing().damagedSaves) return;
  const fs::path damaged = folder_ / damagedFolderName;
  // The cached listing covers only the journal's top level, so damaged/ is listed afresh.
  for (const std::string& name : disk_.subfolders(damaged))
    if (isTemporaryName(name))
      disk_.removeIfStale(damaged / pathFromUtf8(name),
                          lockHeld ? std::chrono::seconds(0) : staleTemporaryAge);
}

bool Journal::isTemporaryName(const std::string& name) {
  const std::string start = ".kestrelmark-", end = ".tmp";
  // Asks for at least one character between the two ends: ".kestrelmark-.tmp" has 17, just the 13
  // and 4 of the ends, and is refused, while ".kestrelmark-42.tmp" has 19 and passes. The test is
  // strict because folders it accepts may be deleted.
  if (name.size() <= start.size() + end.size() || !name.starts_with(start) || !name.ends_with(end))
    return false;
  for (size_t i = start.size(); i < name.size() - end.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

void Journal::removeStaleTemporaries(bool lockHeld) const {
  // With the lock held the age limit is zero, so a folder left a moment ago goes too.
  const std::chrono::seconds age = lockHeld ? std::chrono::seconds(0) : staleTemporaryAge;
  for (const std::string& name : listing().temporaries)
    disk_.removeIfStale(folder_ / pathFromUtf8(name), age);
}

}  // namespace km
