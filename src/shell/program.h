// The interactive program's state: the services it works through, the
// catalogue and the navigation. Owned by main (or a test) and handed by
// reference to the routines that need all three; the others take their part.
#pragma once

#include <filesystem>

#include "runtime/console/console.h"
#include "runtime/files/files.h"
#include "savedgame/edition.h"
#include "shell/catalogue.h"
#include "shell/navigation.h"

namespace km {

struct Program {
  Program(Console& console, FileSystem& files, std::filesystem::path folder, Edition edition)
      : console(console), files(files), catalogue(std::move(folder), std::move(edition)) {}

  Console& console;
  FileSystem& files;  // every file the program reads, writes or deletes goes through it
  Catalogue catalogue;
  Navigation navigation;
};

}  // namespace km
