// Reading a saved game: the name-text rule, names cut by the end of the file,
// and the one-byte fields that stop the program when they lie past its end.
#include "savedgame/side_layout.h"

#include <gtest/gtest.h>

#include "support/report_bench.h"
#include "runtime/errors/runtime_error.h"

namespace km::test {
namespace {

struct NameCase {
  std::string field;  // the bytes written into the 15-byte field, NUL-filled after them
  std::string name;   // what readNameField gives
};

TEST(ReadNameField, AppliesTheNameTextRule) {
  const NameCase cases[] = {
      {"Tiger", "Tiger"},
      {std::string("Tiger") + std::string(10, '\0'), "Tiger"},
      {"Panzer IV      ", "Panzer IV      "},  // 15 bytes, trailing blanks kept
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
      {"A", "A"},
      {"A B", "A B"},
      {" Tiger", ""},  // a leading blank means no name, whatever follows
      {" ", ""},
      {std::string("\0Tiger", 6), ""},
      {std::string("Tig\0er", 6), "Tig"},  // bytes after the first NUL are ignored
      {"\xB0\xE9x", "\xB0\xE9x"},          // bytes pass unchanged
      {"", ""},
  };
  for (const NameCase& c : cases) {
    ReportBench bench;
    bench.load(SavedGameWriter().setUnitNameField(2, 7, c.field).setLeaderNameField(1, 3, c.field));
    EXPECT_EQ(readNameField(bench.game, sideTwoLayout.unitName.offset(7)), c.name) << c.field;
    EXPECT_EQ(readNameField(bench.game, sideOneLayout.leaderName.offset(3)), c.name) << c.field;
  }
}

TEST(ReadNameField, NameCutOrPassedByTheEndOfTheFileIsShortOrEmpty) {
  SavedGameWriter writer;
  writer.setUnitNameField(1, 1, "Panther Ausf G");
  size_t offset = SavedGameWriter::unitNameOffset(1, 1);
  struct Case {
    size_t size;
    std::string name;
  } cases[] = {{offset + 15, "Panther Ausf G"},
               {offset + 4, "Pant"},
               {offset + 1, "P"},
               {offset, ""},
               {offset - 100, ""},
               {0, ""}};
  for (const Case& c : cases) {
    ReportBench bench;
    bench.load(writer, c.size);
    EXPECT_EQ(readNameField(bench.game, sideOneLayout.unitName.offset(1)), c.name) << c.size;
  }
}

TEST(ReadByteField, ReadsUnsignedBytes) {
  ReportBench bench;
  bench.load(SavedGameWriter().setByte(26901, 255).setByte(27300, 128).setByte(0, 7));
  EXPECT_EQ(readByteField(bench.game, 26901), 255);
  EXPECT_EQ(readByteField(bench.game, 27300), 128);
  EXPECT_EQ(readByteField(bench.game, 0), 7);
  EXPECT_EQ(readByteField(bench.game, 1), 0);
}

TEST(ReadByteField, FieldAtOrBeyondTheEndIsErrorFiveAtItsOffset) {
  ReportBench bench;
  bench.load(SavedGameWriter(), 20000);
  EXPECT_EQ(readByteField(bench.game, 19999), 0);
  for (int offset : {20000, 26901, 27300}) {
    try {
      readByteField(bench.game, offset);
      ADD_FAILURE() << "no error at offset " << offset;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code, 5);
      EXPECT_EQ(error.counter, offset);
      EXPECT_EQ(std::string(error.what()), "SAVE001.DAT: the field at offset " + std::to_string(offset) +
                                               " lies beyond the end of the 20000-byte saved game");
    }
  }
}

TEST(OpenSavedGame, MissingFileReadsAsEmptyAndIsNotCreated) {
  TestFolder folder;
  SavedGame game = openSavedGame(folder.files(), folder.path() / "SAVE009.DAT");
  EXPECT_FALSE(game.file.exists());
  EXPECT_EQ(game.file.length(), 0);
  EXPECT_TRUE(folder.snapshot().empty());
}

TEST(OpenSavedGame, LengthIsTheWholeFileEvenPastTheBytesRead) {
  TestFolder folder;
  folder.write("SAVE001.DAT", std::string(40000, 'x'));
  SavedGame game = openSavedGame(folder.files(), folder.path() / "SAVE001.DAT");
  EXPECT_EQ(game.file.length(), 40000);
  EXPECT_EQ(game.name, "SAVE001.DAT");
  EXPECT_EQ(readByteField(game, 27300), 'x');
}

}  // namespace
}  // namespace km::test
