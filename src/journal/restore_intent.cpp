// The record of a restore in hand, written and read with nlohmann-json.
#include "journal/restore_intent.h"

#include <nlohmann/json.hpp>

#include "journal/snapshot_facts.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/files/temporary_names.h"
#include "runtime/text/sha256.h"

namespace km {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// Far more than an intent holds (a few hundred bytes).
constexpr long long maxIntentBytes = 64 << 10;

Json digestJson(const std::optional<FileDigest>& digest) {
  // An explicit null keeps the key in the record; digestFrom takes null as "no file", while a key
  // left out makes at() throw and the whole record is refused.
  if (!digest) return nullptr;
  return {{"bytes", digest->bytes}, {"sha256", digest->sha256}};
}

std::optional<FileDigest> digestFrom(const Json& json) {
  if (json.is_null()) return std::nullopt;
  FileDigest digest{json.at("bytes").get<long long>(), json.at("sha256").get<std::string>()};
  // This throw, like those of at() and get(), ends in parseIntentJson's catch and never reaches
  // its callers.
  if (digest.bytes < 0 || !isHashText(digest.sha256)) throw std::invalid_argument("not a digest");
  return digest;
}

// A path inside the journal of plain names, one to three of them.
bool isKeptPath(const std::string& path) {
  if (path.empty() || path.back() == '/') return false;
  size_t parts = 0;
  // end + 1 steps past the slash, or past the end after the last name. For "a/b", from goes 0, 2,
  // 4 and the loop stops with parts at 2.
  for (size_t from = 0; from <= path.size(); ++parts) {
    size_t end = path.find('/', from);
    if (end == std::string::npos) end = path.size();
    if (!isPlainFileName(path.substr(from, end - from))) return false;
    from = end + 1;
  }
  // A folder and a file at least, as in "20270101T103107Z_SAVE008/SAVE008.CMT"; three names allow
  // for a copy under damaged/. A bare file name is refused.
  return parts >= 2 && parts <= 3;
}

}  // namespace

FileDigest digestOf(const std::string& bytes) {
  return {static_cast<long long>(bytes.size()), sha256Hex(bytes)};
}

std::string intentJson(const RestoreIntent& intent) {
  Json json;
  json["snapshot"] = intent.snapshot;
  json["folder"] = intent.folder;
  json["files"] = Json::array();
  for (const IntendedFile& file : intent.files) {
    Json entry;
    entry["file"] = file.file;
    entry["temporary"] = file.temporary;
    entry["saved_game"] = file.savedGame;
    entry["new"] = digestJson(file.target);
    entry["old"] = digestJson(file.old);
    // Adds to the object digestJson made just above; where there was no old file the value stays
    // null and has no such keys.
    if (file.old) {
      entry["old"]["kept"] = file.oldKept;
      entry["old"]["mode"] = file.oldAccess.mode;
      entry["old"]["owner"] = file.oldAccess.owner;
      entry["old"]["group"] = file.oldAccess.group;
      entry["old"]["attributes"] = file.oldAccess.attributes;
    }
    json["files"].push_back(std::move(entry));
  }
  return json.dump() + "\n";
}

std::optional<RestoreIntent> parseIntentJson(const std::string& text) {
  // With exceptions turned off, text that is not JSON gives a discarded value, which is no object
  // and is refused by the next line.
  Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  RestoreIntent intent;
  try {
    intent.snapshot = json.at("snapshot").get<std::string>();
    intent.folder = json.at("folder").get<std::string>();
    for (const Json& entry : json.at("files")) {
      IntendedFile file;
      file.file = entry.at("file").get<std::string>();
      file.temporary = entry.at("temporary").get<std::string>();
      file.savedGame = entry.at("saved_game").get<bool>();
      file.target = digestFrom(entry.at("new"));
      file.old = digestFrom(entry.at("old"));
      if (file.old) {
        const Json& old = entry.at("old");
        file.oldKept = old.at("kept").get<std::string>();
        file.oldAccess = {old.at("mode").get<std::uint32_t>(), old.at("owner").get<std::int64_t>(),
                          old.at("group").get<std::int64_t>(), old.at("attributes").get<std::uint32_t>()};
        // An old file of 0 bytes passes whatever its kept path says, so whoever reads oldKept
        // cannot count on a checked path in that case.
        if (file.old->bytes > 0 && !isKeptPath(file.oldKept)) return std::nullopt;
      }
      // Only a file of the slot and a temporary of ours beside it: an
      // intent never names anything else to write or remove.
      if (!isPlainFileName(file.file) || isTemporaryFileName(file.file)) return std::nullopt;
      // The temporary must carry its own file's name: for SAVE008.CMT it has to begin
      // ".SAVE008.CMT.", so an entry cannot pair a file with another's temporary.
      if (!isTemporaryFileName(file.temporary) || !file.temporary.starts_with("." + file.file + "."))
        return std::nullopt;
      intent.files.push_back(std::move(file));
    }
  } catch (const std::exception&) {
    // One bad entry refuses the whole record; a caller never gets part of the list.
    return std::nullopt;
  }
  if (intent.files.empty() || intent.folder.empty()) return std::nullopt;
  return intent;
}

std::string intentFolderOf(const fs::path& saveFolder) {
  // Run in /home/p, "sp/./SAVE" becomes "/home/p/sp/SAVE", so the text does not hang on the
  // working directory of the run. The work is on the text alone: symbolic links are not resolved.
  return utf8OfPath(fs::absolute(saveFolder).lexically_normal());
}

void writeIntent(FileSystem& disk, const fs::path& journal, const RestoreIntent& intent) {
  const fs::path path = journal / restoreIntentName;
  const fs::path temporary = temporaryPathFor(path, disk.randomNumber());
  bool placed = false;
  try {
    disk.writeFlushed(temporary, intentJson(intent));
    // Never replaces: an intent already there is the only record of its own unsettled restore. A
    // false here raises the error below, whose catch deletes just the temporary.
    placed = disk.renameNoReplace(temporary, path);
    if (!placed) raiseError(errPathAccess, atCreateFile, FileFailure{path, "a restore not settled holds it"});
    disk.flushFolder(journal);
  } catch (const RuntimeError& error) {
    // placed is true here only when the folder flush failed. The caller is told the restore was
    // not recorded, so the record must go too, or a later run would find an intent for a restore
    // that never began.
    if (placed)
      removeIntent(disk, journal);
    else
      disk.deleteFile(temporary);
    // Told of the record, not of its temporary name.
    raiseError(error.code, error.counter,
               std::string("the journal cannot record the restore: ") + error.about(path).what());
  }
}

std::optional<RestoreIntent> readIntent(FileSystem& disk, const fs::path& journal, bool* unreadable) {
  if (unreadable) *unreadable = false;
  // A file over the limit of 65536 bytes comes back as tooLarge and is treated like text that does
  // not parse: no intent, and unreadable set.
  WholeFile file = disk.readUpTo(journal / restoreIntentName, maxIntentBytes, Writers::allowed);
  if (!file.exists) return std::nullopt;
  std::optional<RestoreIntent> intent = file.tooLarge ? std::nullopt : parseIntentJson(file.bytes);
  // Without the flag a caller cannot tell a bad record from none, as both return nothing.
  if (!intent && unreadable) *unreadable = true;
  return intent;
}

bool removeIntent(FileSystem& disk, const fs::path& journal) {
  try {
    // A false from deleteFile may only mean the record was already gone, which counts as removed.
    if (!disk.deleteFile(journal / restoreIntentName))
      return disk.stat(journal / restoreIntentName).kind == FileKind::missing;
  } catch (const RuntimeError&) {
    // When the disk gives no answer the intent is taken to be still there.
    return false;
  }
  // Should the removal not reach the disk, the next run finds every file
  // in place and only says so.
  try {
    disk.flushFolder(journal);
  } catch (const RuntimeError&) {
  }
  return true;
}

}  // namespace km
