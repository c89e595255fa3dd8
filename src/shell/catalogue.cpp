// The saved-game catalogue: slot file names, titles from the comment files,
// and the one rule by which a slot is marked empty.
#include "shell/catalogue.h"

#include <algorithm>
#include <string_view>

#include "outputs/slot_files.h"
#include "runtime/files/files.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/text/values.h"

namespace km {

namespace {

constexpr int commentRecordLength = 200;

// Bytes 1..titleWidth of the record, up to the first byte 0 or 1.
std::string titleFrom(const std::string& record, int titleWidth) {
  size_t end = std::min(record.size(), static_cast<size_t>(std::max(titleWidth, 0)));
  size_t stop = record.find_first_of(std::string_view("\0\1", 2));
  return record.substr(0, std::min(end, stop));
}

// Marks the slot empty; an empty file that was found is deleted, when the
// program deletes empty files at all, where the folder allows it (a refused
// delete leaves it, and the program goes on).
void markEmpty(Program& program, int slot, const std::string* foundName) {
  if (foundName && program.deletesEmptyFiles)
    program.files.deleteFile(program.folder / *foundName);
  program.slotFileNames[slot] = "empty";
}

}  // namespace

void buildCatalogue(Program& program, std::vector<UnreadableComment>* unreadable) {
  FolderIndex folder = program.files.indexFolder(program.folder);
  const int slots = program.slotCount();
  // Each slot found takes one of the folder's comment names; once none is
  // left, the other slots have none, and are not looked for one by one.
  size_t commentsLeft = folder.countEndingWith(".CMT");
  for (int slot = 1; slot <= slots; ++slot) {
    if (commentsLeft == 0) {
      dropEmptyComment(program, slot, nullptr);
      continue;
    }
    program.slotFileNames[slot] = savedGameFileName(program.edition, slot);
    std::optional<std::string> found = folder.find(commentFileName(program.edition, slot));
    if (!found) {
      dropEmptyComment(program, slot, nullptr);
      continue;
    }
    --commentsLeft;
    FileStart comment;
    try {
      comment = program.files.readFileStart(program.folder / *found, commentRecordLength, atOpenComment);
    } catch (const RuntimeError& error) {
      if (!unreadable) throw;
      unreadable->push_back({slot, error.what()});
      program.slotFileNames[slot] = "empty";
      continue;
    }
    if (comment.length == 0) {
      dropEmptyComment(program, slot, comment.exists ? &*found : nullptr);
      continue;
    }
    program.slotTitles[slot] = titleFrom(firstRecord(comment, commentRecordLength), program.titleWidth);
  }
}

void dropEmptyComment(Program& program, int slot, const std::string* foundName) {
  markEmpty(program, slot, foundName);
}

void dropEmptySavedGame(Program& program, const std::string* foundName) {
  markEmpty(program, program.cursorSlot, foundName);
}

}  // namespace km
