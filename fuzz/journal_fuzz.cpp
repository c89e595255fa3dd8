// Fuzz target: a journal of any content on the in-memory disk (folders
// named as snapshots or not, temporary folders, files and pipes among them,
// snapshot.json and the kept files as the input makes them) read as
// --verify, --history and --record read it. None may crash, change the
// journal (but --record adding its one snapshot and removing its own
// temporary folders) or the save folder, or print a control character;
// --verify's status and summary agree with its lines; --history's JSON is
// JSON; --record keeps a save once: it records slot 7 unless the snapshot
// the journal's own reader takes for its newest holds those very bytes, and
// what it adds is a whole snapshot of them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "finding.h"
#include "journal/journal.h"
#include "journal/snapshot_facts.h"
#include "journal/snapshot_name.h"
#include "journal_input.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/text/sha256.h"
#include "shell/history_command.h"
#include "shell/journal_recording.h"
#include "shell/journal_verify.h"
#include "support/memory_file_system.h"
#include "support/saved_game_writer.h"

namespace {

namespace fs = std::filesystem;
using km::fuzz::require;
using km::test::MemoryFileSystem;

const fs::path saves = "/fuzz/saves";
const fs::path journal = saves / km::defaultJournalName;

std::string savedGame(int experience) {
  return km::test::SavedGameWriter()
      .setUnit(1, 1, {"Pz IVG", 1, 1, 0, 0, experience, 62})
      .setLeader(1, 1, {"Kessler", 7, 51, 77, 62, 62, 4})
      .bytes();
}

std::string comment() {
  std::string record = "Fuzzed";
  record.resize(200, '\0');
  return record;
}

int byteAt(const std::string& text, size_t at) {
  return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
}

// A name the disk can hold as one entry of a folder.
std::string plainName(std::string name) {
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  if (name.empty() || name == "." || name == "..") name = "x" + name;
  return name;
}

// "20261225T10MMSSZ_SAVEnnn[-N]" from the name bytes.
std::string snapshotNameOf(const std::string& bytes, int* slot, std::string* stem) {
  char text[64];
  *slot = byteAt(bytes, 2) % 4 == 0 ? byteAt(bytes, 2) % 201 : 7;
  std::snprintf(text, sizeof text, "%s%03d", byteAt(bytes, 4) & 1 ? "save" : "SAVE", *slot);
  *stem = text;
  std::snprintf(text, sizeof text, "20261225T10%02d%02dZ_%s", byteAt(bytes, 0) % 60, byteAt(bytes, 1) % 60,
                stem->c_str());
  std::string name = text;
  if (int number = byteAt(bytes, 3) % 5; number >= 2) name += "-" + std::to_string(number);
  return name;
}

// snapshot.json made from the input's choices, about the folder's files.
std::string madeFacts(const std::string& choices, int slot, const std::string& datName,
                      const std::optional<std::string>& dat, const std::string& cmtName,
                      const std::optional<std::string>& cmt) {
  nlohmann::json json;
  const int slotChoice = byteAt(choices, 0);
  const int slots[] = {slot, 7, 0, 1001, -1, 200};
  json["slot"] = slotChoice < 6 ? slots[slotChoice] : slotChoice;
  const char* editions[] = {"savefile", "savefile", "scenario", "email", "Savefile"};
  json["edition"] = editions[byteAt(choices, 1) % 5];
  json["title"] = choices.size() > 8 ? choices.substr(8) : "Fuzzed";
  json["recorded"] = "2026-12-25T10:00:00Z";
  json["modified"] = "2026-12-25T09:59:00Z";
  const std::string fileNames[] = {datName, "../" + datName, "nothere.DAT", "snapshot.json"};
  if (int file = byteAt(choices, 2) % 5; file < 4) json["file"] = fileNames[file];
  switch (byteAt(choices, 3) % 4) {
    case 0:
      json["comment_file"] = cmtName;
      break;
    case 1:
      json["comment_file"] = nullptr;
      break;
    case 2:
      json["comment_file"] = "a/" + cmtName;
      break;
  }
  const long long length = dat ? static_cast<long long>(dat->size()) : 0;
  json["bytes"] = byteAt(choices, 4) % 3 == 1 ? length + 1 : length;
  if (int hash = byteAt(choices, 5) % 3; hash < 2)
    json["sha256"] = hash == 0 && dat ? km::sha256Hex(*dat) : std::string(64, 'a');
  if (int hash = byteAt(choices, 6) % 3; hash < 2)
    json["comment_sha256"] = hash == 0 && cmt ? km::sha256Hex(*cmt) : std::string(64, 'b');
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void placeFolder(MemoryFileSystem& disk, const fs::path& folder, const km::fuzz::JournalEntry& entry,
                 int slot, const std::string& stem) {
  disk.addFolder(folder);
  const bool lowerCase = entry.form & 4;
  const std::string datName = stem + (lowerCase ? ".dat" : ".DAT");
  const std::string cmtName = stem + (lowerCase ? ".cmt" : ".CMT");
  std::optional<std::string> dat, cmt;
  std::optional<std::string> madeFrom;
  for (const km::fuzz::JournalFile& file : entry.files) {
    switch (file.form % 6) {
      case 0:
        disk.write(folder / km::snapshotFactsName, file.bytes);
        break;
      case 1:
        madeFrom = file.bytes;  // written once the folder's files are known
        break;
      case 2: {
        std::string bytes = savedGame(byteAt(file.bytes, 0));
        bytes.replace(0, std::min(bytes.size(), file.bytes.size()), file.bytes.substr(0, bytes.size()));
        disk.write(folder / datName, *(dat = bytes));
        break;
      }
      case 3:
        disk.write(folder / datName, *(dat = file.bytes));
        break;
      case 4:
        disk.write(folder / cmtName, *(cmt = file.bytes));
        break;
      default: {
        const size_t end = file.bytes.find('\0');
        disk.write(folder / plainName(file.bytes.substr(0, end)),
                   end == std::string::npos ? "" : file.bytes.substr(end + 1));
      }
    }
  }
  if (madeFrom)
    disk.write(folder / km::snapshotFactsName, madeFacts(*madeFrom, slot, datName, dat, cmtName, cmt));
}

void placeJournal(MemoryFileSystem& disk, const km::fuzz::JournalInput& input) {
  disk.addFolder(journal);
  for (const km::fuzz::JournalEntry& entry : input.entries) {
    int slot = 7;
    std::string stem = "SAVE007";
    switch (entry.form & 3) {
      case 0:
        placeFolder(disk, journal / snapshotNameOf(entry.name, &slot, &stem), entry, slot, stem);
        break;
      case 1:
        placeFolder(disk, journal / plainName(entry.name), entry, slot, stem);
        break;
      case 2:
        disk.write(journal / plainName(entry.name), entry.files.empty() ? "" : entry.files[0].bytes);
        break;
      default:
        disk.addSpecial(journal / plainName(entry.name), km::FileKind::namedPipe);
    }
  }
}

// Every path under dir, with a file's bytes ("" marks a folder or another entry).
using Tree = std::map<std::string, std::optional<std::string>>;
void treeOf(const MemoryFileSystem& disk, const fs::path& dir, const std::string& prefix, Tree& tree) {
  for (const auto& [name, bytes] : disk.entries(dir)) {
    tree[prefix + name] = bytes;
    if (!bytes && disk.kindAt(dir / name) == km::FileKind::folder)
      treeOf(disk, dir / name, prefix + name + "/", tree);
  }
}
Tree treeOf(const MemoryFileSystem& disk, const fs::path& dir) {
  Tree tree;
  treeOf(disk, dir, "", tree);
  return tree;
}

// No control character but the line end: names and titles come from others.
void requirePrintable(const std::string& text, const std::string& what) {
  for (unsigned char c : text)
    require(c == '\n' || (c >= 0x20 && c != 0x7F),
            what + " prints the control character " + std::to_string(c));
}

void checkVerify(MemoryFileSystem& disk) {
  std::ostringstream out, err;
  const int status = km::runVerify(disk, journal, out, err);
  requirePrintable(out.str(), "--verify");
  requirePrintable(err.str(), "--verify's stderr");
  std::istringstream lines(out.str());
  std::map<std::string, int> damaged;  // snapshots, by folder (saves --restore kept are counted apart)
  int wrong = 0;  // lines of a damaged save kept, or of a folder named as a snapshot that is none
  std::string line, last;
  while (std::getline(lines, line)) {
    if (size_t at = line.find(": damaged: "); at != std::string::npos) {
      if (line.starts_with(std::string(km::damagedFolderName) + "/"))
        ++wrong;
      else
        ++damaged[line.substr(0, at)];
    }
    if (line.find(": not a snapshot (every reader passes over it): ") != std::string::npos) ++wrong;
    last = line;
  }
  if (!err.str().empty()) return;  // the journal could not be read: said so
  require(status == (damaged.empty() && wrong == 0 ? 0 : 1),
          "--verify's status " + std::to_string(status) + " with " + std::to_string(damaged.size()) +
              " damaged and " + std::to_string(wrong) + " lines of other folders amiss");
  const std::string tail = ", " + std::to_string(damaged.size()) + " damaged";
  require(last.find(" verified" + tail) != std::string::npos,
          "--verify's summary '" + last + "' counts otherwise");
}

void checkHistory(MemoryFileSystem& disk, int choice) {
  const km::Format formats[] = {km::Format::text, km::Format::json, km::Format::csv, km::Format::markdown};
  km::Options options;
  options.command = km::Options::Command::history;
  options.folder = saves;
  options.slots = {7};
  options.format = formats[choice % 4];
  std::ostringstream out, err;
  km::runHistory(disk, options, choice & 4, out, err);
  requirePrintable(err.str(), "--history's stderr");
  if (options.format == km::Format::text || options.format == km::Format::markdown)
    requirePrintable(out.str(), "--history");
  if (options.format == km::Format::json && !out.str().empty())
    require(!nlohmann::json::parse(out.str(), nullptr, false).is_discarded(), "--history's JSON is no JSON");
}

struct NoEndRequest : km::EndRequests {
  int pending() override { return 0; }
};

// Whether the journal's own reader takes slot 7's newest snapshot to hold these bytes.
bool keptAlready(MemoryFileSystem& disk, const std::string& save) {
  try {
    km::Journal reader(disk, journal);
    std::optional<km::JournalEntry> newest = reader.newestOf("savefile", 7, "SAVE007");
    return newest && reader.savedGameBytesOf(*newest) == save && reader.commentOf(*newest) == comment();
  } catch (const km::RuntimeError&) {
    return false;
  }
}

void checkRecording(MemoryFileSystem& disk, const std::string& save) {
  const Tree before = treeOf(disk, journal);
  const bool kept = keptAlready(disk, save);
  km::RecordingPlace place{disk, saves, km::savedGameEdition(), journal,
                           [] { return km::timeOfUnixNs(1798194667LL * 1000000000LL); }};
  std::ostringstream out, err;
  NoEndRequest ends;
  const int status = km::runRecord(place, ends, out, err);
  requirePrintable(out.str(), "--record");
  requirePrintable(err.str(), "--record's stderr");
  const Tree after = treeOf(disk, journal);
  std::vector<std::string> added;
  for (const auto& [path, bytes] : before) {
    const std::string top = path.substr(0, path.find('/'));
    if (km::Journal::isTemporaryName(top)) continue;  // its own leftovers may go
    require(after.count(path) && after.at(path) == bytes, "--record changed " + path + " in the journal");
  }
  for (const auto& [path, bytes] : after)
    if (!before.count(path) && path.find('/') == std::string::npos && path != km::Journal::lockFileName)
      added.push_back(path);
  require(added.size() <= 1, "--record added " + std::to_string(added.size()) + " entries to the journal");
  if (kept) require(added.empty(), "--record kept again a save its newest snapshot holds");
  if (added.empty()) return;
  require(status == 0 && out.str().find(" recorded as " + added[0] + "\n") != std::string::npos,
          "--record added " + added[0] + " and said otherwise");
  const fs::path folder = journal / added[0];
  std::optional<std::string> facts = disk.read(folder / km::snapshotFactsName);
  std::optional<km::SnapshotFacts> parsed = facts ? km::parseSnapshotJson(*facts) : std::nullopt;
  require(parsed && parsed->slot == 7 && disk.read(folder / parsed->file) == save && parsed->commentFile &&
              disk.read(folder / *parsed->commentFile) == comment(),
          "the snapshot --record added is not the save whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const km::fuzz::JournalInput input = km::fuzz::readJournalInput(data, size);
  MemoryFileSystem disk;
  const std::string save = savedGame(input.save);
  disk.write(saves / "SAVE007.DAT", save);
  disk.write(saves / "SAVE007.CMT", comment());
  placeJournal(disk, input);
  const Tree start = treeOf(disk, saves);
  checkVerify(disk);
  checkHistory(disk, input.save);
  require(treeOf(disk, saves) == start, "--verify or --history changed the journal");
  checkRecording(disk, save);
  for (const char* name : {"SAVE007.DAT", "SAVE007.CMT"})
    require(disk.read(saves / name) == start.at(name), std::string("--record changed ") + name);
  require(disk.entries(saves).size() == 3, "--record made something in the save folder");
  return 0;
}
