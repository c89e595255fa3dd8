// The saved-game catalogue: slot file names, titles from the comment files,
// and the one rule by which a slot is marked empty.
#include "shell/catalogue.h"

#include "runtime/files.h"
#include "runtime/runtime_error.h"
#include "runtime/values.h"

namespace km {

namespace {

constexpr int commentRecordLength = 200;

std::string slotFileStem(const Program& program, int slot) {
  std::string zeros;
  if (!program.isEmailEdition()) zeros = slot < 10 ? "00" : slot < 100 ? "0" : "";
  return program.edition.filePrefix + zeros + slotDigits(slot);
}

// Bytes 1..titleWidth of the record, up to the first byte 0 or 1.
std::string titleFrom(const std::string& record, int titleWidth) {
  std::string title;
  for (int position = 1; position <= titleWidth; ++position) {
    int code = firstCode(midText(record, position, 1));
    if (code == 0 || code == 1) break;
    title += static_cast<char>(code);
  }
  return title;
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

std::string slotDigits(int slot) { return digitsOf(slot); }

std::string savedGameFileName(const Program& program, int slot) {
  return slotFileStem(program, slot) + ".DAT";
}

std::string commentFileName(const Program& program, int slot) {
  return slotFileStem(program, slot) + ".CMT";
}

void buildCatalogue(Program& program) {
  FolderIndex folder = program.files.indexFolder(program.folder);
  for (int slot = 1; slot <= program.slotCount(); ++slot) {
    program.slotFileNames[slot] = savedGameFileName(program, slot);
    std::optional<std::string> found = folder.find(commentFileName(program, slot));
    if (!found) {
      dropEmptyComment(program, slot, nullptr);
      continue;
    }
    FileStart comment =
        program.files.readFileStart(program.folder / *found, commentRecordLength, atOpenComment);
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
