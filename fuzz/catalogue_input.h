// How a fuzz input for the catalogue is laid out, read and written:
//
//   [edition] then files, each [slot][form][length high][length low][bytes]
//
// Edition: 0 saved games, 1 scenarios, 2 e-mail games (the byte modulo 3).
// Slot: the byte modulo 200, plus 1. Form, by bits: 0-1 the name's letter
// case (as the program forms it, all lower case, first letter lower, lower
// case extension), 2 a folder of that name instead of a file, 3 the saved
// game (.DAT) instead of the comment file. Length: modulo 1024; the bytes
// are cut short where the input ends. A later file of the same name replaces
// an earlier one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace km::fuzz {

struct SlotFile {
  int slot = 1;
  int form = 0;
  std::string bytes;
};

struct CatalogueInput {
  int edition = 0;
  std::vector<SlotFile> files;
};

inline constexpr int formCaseBits = 3;
inline constexpr int formFolder = 4;
inline constexpr int formSavedGame = 8;
inline constexpr size_t maxFileBytes = 1023;
inline constexpr size_t maxFiles = 64;

inline CatalogueInput readCatalogueInput(const uint8_t* data, size_t size) {
  CatalogueInput input;
  size_t at = 0;
  if (at < size) input.edition = data[at++] % 3;
  while (at + 4 <= size && input.files.size() < maxFiles) {
    SlotFile file;
    file.slot = data[at] % 200 + 1;
    file.form = data[at + 1];
    size_t length = ((static_cast<size_t>(data[at + 2]) << 8) | data[at + 3]) % (maxFileBytes + 1);
    at += 4;
    if (length > size - at) length = size - at;
    file.bytes.assign(reinterpret_cast<const char*>(data + at), length);
    at += length;
    input.files.push_back(std::move(file));
  }
  return input;
}

// The inverse, for the seed corpus.
inline std::string writeCatalogueInput(const CatalogueInput& input) {
  std::string out(1, static_cast<char>(input.edition));
  for (const SlotFile& file : input.files) {
    size_t length = file.bytes.size() % (maxFileBytes + 1);
    out += static_cast<char>(file.slot - 1);
    out += static_cast<char>(file.form);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xFF);
    out += file.bytes.substr(0, length);
  }
  return out;
}

}  // namespace km::fuzz
