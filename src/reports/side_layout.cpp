// The two field reads of a saved game.
#include "reports/side_layout.h"

#include "runtime/runtime_error.h"

namespace km {

const SideLayout& sideLayout(int side) { return side == 2 ? sideTwoLayout : sideOneLayout; }

SavedGame openSavedGame(FileSystem& files, const std::filesystem::path& path) {
  return {path.filename().string(),
          ByteFile(files.readFileStart(path, savedGameBytesNeeded, atOpenSavedGame))};
}

std::string readNameField(const SavedGame& game, int offset) {
  std::string bytes = game.file.readBytes(offset, nameFieldWidth);
  if (bytes.empty() || bytes[0] == ' ' || bytes[0] == '\0') return {};
  return bytes.substr(0, bytes.find('\0'));
}

int readByteField(const SavedGame& game, int offset) {
  std::string byte = game.file.readBytes(offset, 1);
  if (byte.empty())
    raiseError(errIllegalFunctionCall, offset,
               game.name + ": the field at offset " + std::to_string(offset) +
                   " lies beyond the end of the " + std::to_string(game.file.length()) +
                   "-byte saved game");
  return static_cast<unsigned char>(byte[0]);
}

bool isPresentName(const std::string& name) { return !name.empty() && name != " "; }

}  // namespace km
