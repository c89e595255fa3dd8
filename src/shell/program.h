// The one program state: edition, lookup tables, catalogue and navigation.
// Owned by main (or a test) and handed by reference to every routine.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "runtime/screen/console.h"
#include "runtime/files/files.h"
#include "savedgame/edition.h"

namespace km {

struct Program {
  Program(Console& console, FileSystem& files, std::filesystem::path folder, Edition edition)
      : console(console), files(files), folder(std::move(folder)), edition(std::move(edition)) {}

  Console& console;
  FileSystem& files;  // every file the program reads, writes or deletes goes through it
  std::filesystem::path folder;  // where slot files are read and reports written
  Edition edition;
  // The interactive program deletes the empty comment files and saved games
  // the game leaves behind; the batch commands leave the folder as it is,
  // since the game may be about to write such a file.
  bool deletesEmptyFiles = true;

  // Catalogue, entries 1..200 (1..2 in the e-mail edition).
  std::array<std::string, maxSlots + 1> slotFileNames;
  std::array<std::string, maxSlots + 1> slotTitles;

  // Navigation.
  int cursorSlot = 1;
  int previousSlot = 2;
  int currentPage = 1;
  int titleWidth = 35;
  int reportMode = 0;  // 1 report, 2 commanders view, 3 units view
  std::string lastKey;

  bool isEmailEdition() const;
  int slotCount() const { return slotCountOf(edition); }
};

}  // namespace km
