// The catalogue of slots, built in folders in memory.
#include "savedgame/slot_files.h"
#include "shell/catalogue.h"
#include "shell/program.h"

#include <gtest/gtest.h>

#include "runtime/errors/runtime_error.h"
#include "support/scripted_terminal.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

struct CatalogueTest : ::testing::Test {
  TestFolder folder;
  ScriptedTerminal terminal;
  Console console{terminal};
  Program program{console, folder.files(), folder.path(), savedGameEdition()};
};

TEST_F(CatalogueTest, TitlesEndAtByteZeroOrOneOrAfterThirtyFive) {
  struct Case {
    int slot;
    std::string bytes;
    std::string title;
  } cases[] = {
      {1, std::string("Twelve chars\0rest", 17), "Twelve chars"},
      {2, std::string("Twelve chars\x01rest"), "Twelve chars"},
      {3, std::string(40, 'x'), std::string(35, 'x')},
      {4, "ten bytes!", "ten bytes!"},
      {5, std::string("\0Hidden", 7), ""},
      {6, std::string("\x01Hidden"), ""},
      {7, std::string("\x02\x7f\x80\xdb\377end", 8), std::string("\x02\x7f\x80\xdb\377end", 8)},
      {8, std::string(34, 'y') + "\x01" + "z", std::string(34, 'y')},
      {9, std::string(300, 'q'), std::string(35, 'q')},
  };
  for (const Case& c : cases) folder.write(commentFileName(program.catalogue.edition, c.slot), c.bytes);
  buildCatalogue(program.files, program.catalogue);
  for (const Case& c : cases) {
    EXPECT_EQ(program.catalogue.slotTitles[c.slot], c.title) << "slot " << c.slot;
    EXPECT_EQ(program.catalogue.slotFileNames[c.slot], savedGameFileName(program.catalogue.edition, c.slot));
  }
}

TEST_F(CatalogueTest, MissingAndEmptyCommentsMarkTheSlotEmptyAndLeaveNoFile) {
  folder.write("SAVE003.CMT", "");
  folder.write("SAVE003.DAT", "a saved game without a comment");
  buildCatalogue(program.files, program.catalogue);
  for (int slot = 1; slot <= 200; ++slot) {
    EXPECT_EQ(program.catalogue.slotFileNames[slot], std::nullopt);
    EXPECT_EQ(program.catalogue.slotTitles[slot], "");
  }
  auto files = folder.snapshot();
  EXPECT_EQ(files.size(), 1u);  // the empty comment is gone, nothing was created
  EXPECT_TRUE(files.count("SAVE003.DAT"));
}

TEST_F(CatalogueTest, FileNamesOfEveryEdition) {
  struct Case {
    Edition edition;
    int slot;
    const char* savedGame;
    const char* comment;
  } cases[] = {
      {savedGameEdition(), 7, "SAVE007.DAT", "SAVE007.CMT"},
      {savedGameEdition(), 9, "SAVE009.DAT", "SAVE009.CMT"},
      {savedGameEdition(), 10, "SAVE010.DAT", "SAVE010.CMT"},
      {savedGameEdition(), 99, "SAVE099.DAT", "SAVE099.CMT"},
      {savedGameEdition(), 100, "SAVE100.DAT", "SAVE100.CMT"},
      {savedGameEdition(), 200, "SAVE200.DAT", "SAVE200.CMT"},
      {scenarioEdition(), 42, "SCEN042.DAT", "SCEN042.CMT"},
      {emailEdition(), 2, "EMAIL2.DAT", "EMAIL2.CMT"},
  };
  for (const Case& c : cases) {
    Catalogue p{folder.path(), c.edition};
    EXPECT_EQ(savedGameFileName(p.edition, c.slot), c.savedGame);
    EXPECT_EQ(commentFileName(p.edition, c.slot), c.comment);
  }
}

TEST_F(CatalogueTest, EmailEditionTriesExactlyTwoComments) {
  Program email{console, folder.files(), folder.path(), emailEdition()};
  folder.write("EMAIL1.CMT", std::string("One\0", 4));
  folder.write("EMAIL3.CMT", std::string("Three\0", 6));
  buildCatalogue(email.files, email.catalogue);
  EXPECT_EQ(email.catalogue.slotTitles[1], "One");
  EXPECT_EQ(email.catalogue.slotFileNames[2], std::nullopt);
  EXPECT_EQ(email.catalogue.slotFileNames[3], std::nullopt);  // never looked at
  EXPECT_EQ(email.catalogue.slotTitles[3], "");
}

TEST_F(CatalogueTest, NamesMatchWithoutRegardToCaseExactCaseFirst) {
  folder.write("save007.cmt", std::string("lower\0", 6));
  folder.write("SAVE008.CMT", std::string("upper\0", 6));
  folder.write("save008.cmt", std::string("lower\0", 6));
  folder.write("Save009.Cmt", "");  // empty: the file actually found is deleted
  buildCatalogue(program.files, program.catalogue);
  EXPECT_EQ(program.catalogue.slotTitles[7], "lower");
  EXPECT_EQ(program.catalogue.slotFileNames[7], "SAVE007.DAT");  // names the program forms
  EXPECT_EQ(program.catalogue.slotTitles[8], "upper");
  EXPECT_EQ(program.catalogue.slotFileNames[9], std::nullopt);
  EXPECT_FALSE(folder.has("Save009.Cmt"));
}

// Start-up cost: one listing of the folder, and an open only for the
// comment files that are there, not one for each of the 200 slots.
TEST_F(CatalogueTest, ListsTheFolderOnceAndOpensOnlyTheCommentsThatAreThere) {
  folder.write("SAVE002.CMT", std::string("Two\0", 4));
  folder.write("save150.cmt", std::string("Hundred and fifty\0", 18));
  folder.write("SAVE150.DAT", "not read at start-up");
  buildCatalogue(program.files, program.catalogue);
  using Operation = MemoryFileSystem::Operation;
  std::vector<std::pair<Operation, std::string>> calls;
  for (const MemoryFileSystem::Access& access : folder.memory().accesses())
    calls.emplace_back(access.operation, access.name);
  EXPECT_EQ(calls, (std::vector<std::pair<Operation, std::string>>{{Operation::list, "saves"},
                                                                   {Operation::read, "SAVE002.CMT"},
                                                                   {Operation::read, "save150.cmt"}}));
  EXPECT_EQ(program.catalogue.slotTitles[150], "Hundred and fifty");
}

TEST_F(CatalogueTest, DirectoryNamedLikeACommentIsNoComment) {
  folder.makeFolder("SAVE004.CMT");
  buildCatalogue(program.files, program.catalogue);
  EXPECT_EQ(program.catalogue.slotFileNames[4], std::nullopt);
  EXPECT_EQ(folder.snapshot().at("SAVE004.CMT"), "<not a file>");
}

}  // namespace
}  // namespace km::test
