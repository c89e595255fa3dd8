// Fuzz target: the catalogue over comment files (and saved games, and
// folders named like them) of any content and letter case, in each edition,
// then every page of the list drawn from it and the slot listing printed
// from it. A fatal-error stop is an expected outcome; a crash is not, nor a
// change to any file but the delete of an empty comment file, nor a title
// that is not the start of its comment file, nor a cursor off the screen,
// nor a control character in the listing.
#include <cstddef>
#include <cstdint>

#include "catalogue_input.h"
#include "checking_terminal.h"
#include "runtime/console/console.h"
#include "runtime/console/fatal_error.h"
#include "runtime/errors/runtime_error.h"
#include "finding.h"
#include "savedgame/slot_files.h"
#include "shell/catalogue.h"
#include "shell/command_loop.h"
#include "shell/list_screen.h"
#include "shell/program.h"
#include "shell/slot_listing.h"
#include "support/memory_file_system.h"

namespace {

using km::fuzz::require;

km::Edition editionOf(int number) {
  if (number == 1) return km::scenarioEdition();
  if (number == 2) return km::emailEdition();
  return km::savedGameEdition();
}

std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string nameInForm(const std::string& name, int form) {
  switch (form & km::fuzz::formCaseBits) {
    case 1:
      return lowered(name);
    case 2:
      return lowered(name.substr(0, 1)) + name.substr(1);
    case 3:
      return name.substr(0, name.size() - 3) + lowered(name.substr(name.size() - 3));
    default:
      return name;
  }
}

using km::test::MemoryFileSystem;

// The folder the catalogue is built from, in memory.
const std::filesystem::path folder = "/fuzz";

void placeFiles(MemoryFileSystem& files, const km::Program& program, const km::fuzz::CatalogueInput& input) {
  for (const km::fuzz::SlotFile& file : input.files) {
    std::string name = file.form & km::fuzz::formSavedGame
                           ? km::savedGameFileName(program.catalogue.edition, file.slot)
                           : km::commentFileName(program.catalogue.edition, file.slot);
    std::filesystem::path path = folder / nameInForm(name, file.form);
    files.remove(path);
    if (file.form & km::fuzz::formFolder)
      files.addFolder(path);
    else
      files.write(path, file.bytes);
  }
}

void drawEveryPage(km::Program& program) {
  int pages = program.catalogue.isEmailEdition() ? 1 : 10;
  for (int page = 1; page <= pages; ++page) {
    program.navigation.currentPage = page;
    program.navigation.cursorSlot = 20 * (page - 1) + 1;
    program.navigation.previousSlot = program.navigation.cursorSlot + 1;
    program.console.setTextColour(7, 0);
    program.console.clearScreen();
    km::drawListPage(program.console, program.catalogue, program.navigation);
    km::moveCursor(program.console, program.catalogue, program.navigation);
    km::drawKeyBar(program.console, program.catalogue.edition);
    program.console.show();  // the terminal checks the cursor
  }
}

// The catalogue's promises about the files it was given.
void checkCatalogue(const km::Program& program, const km::fuzz::FolderContents& before,
                    const km::fuzz::FolderContents& after) {
  for (const auto& [name, bytes] : after)
    require(before.count(name) && before.at(name) == bytes, "the file " + name + " changed");
  for (const auto& [name, bytes] : before)
    if (!after.count(name))
      require(bytes == "" && lowered(name).ends_with(".cmt"),
              "the catalogue removed " + name + ", which is no empty comment file");

  for (int slot = 1; slot <= program.catalogue.slotCount(); ++slot) {
    const std::optional<std::string>& fileName = program.catalogue.slotFileNames[slot];
    const std::string& title = program.catalogue.slotTitles[slot];
    require(!fileName || *fileName == km::savedGameFileName(program.catalogue.edition, slot),
            "slot " + std::to_string(slot) + " names " + fileName.value_or(""));
    require(title.size() <= 35, "a title longer than 35 bytes");
    require(title.find('\0') == std::string::npos && title.find('\1') == std::string::npos,
            "a title holds the byte that ends it");
    std::string comment = lowered(km::commentFileName(program.catalogue.edition, slot));
    // Of several names in different letter case one is read: the slot is
    // empty only if some is empty, and a title is the start of one of them.
    bool anyFull = false;
    bool anyEmpty = false;
    bool titleFromOne = false;
    for (const auto& [name, bytes] : before) {
      if (lowered(name) != comment || !bytes) continue;
      anyEmpty = anyEmpty || bytes->empty();
      if (bytes->empty()) continue;
      anyFull = true;
      titleFromOne = titleFromOne || bytes->starts_with(title);
    }
    if (fileName)
      require(anyFull && titleFromOne,
              "slot " + std::to_string(slot) + " has a title from no comment file of its own");
    else
      require(!anyFull || anyEmpty,
              "slot " + std::to_string(slot) + " is empty though its comment file is not");
  }
}

// The code point of the UTF-8 sequence at `at` (which moves past it); -1
// when the bytes there are no UTF-8 sequence.
long nextCodePoint(const std::string& text, size_t& at) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(at);
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  if (extra < 0 || at + extra >= text.size()) return -1;
  long code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(at + k) >> 6) != 2) return -1;
    code = (code << 6) | (byte(at + k) & 0x3F);
  }
  at += static_cast<size_t>(extra) + 1;
  return code;
}

// "slot<TAB>title<LF>" for every slot with a title, in slot order; no title
// holds a control character (C0, DEL or C1), nor, without UTF-8, any byte
// outside printable ASCII.
void checkListing(const km::Program& program, bool utf8) {
  std::string listing = km::slotListing(km::listedSlots(program.catalogue), utf8);
  size_t at = 0;
  for (int slot = 1; slot <= program.catalogue.slotCount(); ++slot) {
    if (program.catalogue.isEmpty(slot)) continue;
    std::string start = std::to_string(slot) + "\t";
    require(listing.compare(at, start.size(), start) == 0,
            "the listing does not go on with slot " + std::to_string(slot));
    at += start.size();
    for (;;) {
      require(at < listing.size(), "the listing ends inside a line");
      if (listing[at] == '\n') break;
      long code = utf8 ? nextCodePoint(listing, at) : static_cast<unsigned char>(listing[at++]);
      require(code >= 0, "the listing holds bytes that are no UTF-8");
      require(
          code >= 32 && code != 127 && !(code >= 0x80 && code <= 0x9F) && (utf8 || code < 127),
          "the listing's title of slot " + std::to_string(slot) + " holds character " + std::to_string(code));
    }
    ++at;
  }
  require(at == listing.size(), "the listing holds more lines than slots with titles");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  km::fuzz::CatalogueInput input = km::fuzz::readCatalogueInput(data, size);
  MemoryFileSystem files;
  files.addFolder(folder);

  km::fuzz::CheckingTerminal terminal;
  km::Console console(terminal);
  km::Program program(console, files, folder, editionOf(input.edition));
  placeFiles(files, program, input);
  const km::fuzz::FolderContents before = files.entries(folder);
  try {
    km::buildCatalogue(program.files, program.catalogue);
    checkCatalogue(program, before, files.entries(folder));
    checkListing(program, false);
    checkListing(program, true);
    drawEveryPage(program);
  } catch (const km::RuntimeError& error) {
    km::showFatalError(console, error);
  }
  return 0;
}
