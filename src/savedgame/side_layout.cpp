// The two field reads of a saved game.
#include "savedgame/side_layout.h"

#include <algorithm>

#include "runtime/errors/runtime_error.h"

namespace km {

const SideLayout& sideLayout(int side) { return side == 2 ? sideTwoLayout : sideOneLayout; }

SavedGame openSavedGame(FileSystem& files, const std::filesystem::path& path) {
  return {path.filename().string(),
          ByteFile(files.readFileStart(path, savedGameBytesNeeded, atOpenSavedGame))};
}

std::string readNameField(const SavedGame& game, int offset) {
  std::string bytes = game.file.readBytes(offset, nameFieldWidth);
  if (bytes.empty() || bytes[0] == ' ' || bytes[0] == '\0') return {};
  bytes.resize(std::min(bytes.find('\0'), bytes.size()));  // up to the first byte 0
  return bytes;
}

int readByteField(const SavedGame& game, int offset) {
  std::optional<unsigned char> byte = game.file.byteAt(offset);
  if (!byte)
    raiseError(errIllegalFunctionCall, offset,
               game.name + ": the field at offset " + std::to_string(offset) +
                   " lies beyond the end of the " + std::to_string(game.file.length()) + "-byte saved game");
  return *byte;
}

bool isPresentName(const std::string& name) { return !name.empty() && name != " "; }

}  // namespace km
