// The catalogue on disk, where access rights decide: a read-only folder,
// one that cannot be listed, a comment file that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/errors/runtime_error.h"
#include "shell/catalogue.h"
#include "shell/program.h"
#include "support/scripted_terminal.h"
#include "support/test_folder.h"
#include "support/unprivileged.h"

namespace km::test {
namespace {

struct CatalogueOnDiskTest : ::testing::Test {
  TestFolder folder{TestFolder::Storage::disk};
  ScriptedTerminal terminal;
  Console console{terminal};
  Program program{console, folder.files(), folder.path(), savedGameEdition()};

  void SetUp() override { KM_SKIP_UNLESS_UNPRIVILEGED_RUNS(); }
};

TEST_F(CatalogueOnDiskTest, ReadOnlyFolderAndFilesDoNotStopTheProgram) {
  folder.write("SAVE001.CMT", std::string("Read only\0", 10));
  folder.write("SAVE002.CMT", "");
  ::chmod((folder.path() / "SAVE001.CMT").c_str(), 0444);
  ::chmod((folder.path() / "SAVE002.CMT").c_str(), 0444);
  ::chmod(folder.path().c_str(), 0555);
  int status = runUnprivileged([&] {
    buildCatalogue(program.files, program.catalogue);
    if (program.catalogue.slotTitles[1] != "Read only") return 1;
    if (program.catalogue.slotFileNames[2]) return 2;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(folder.has("SAVE002.CMT"));  // the refused delete left it
}

TEST_F(CatalogueOnDiskTest, FolderThatCannotBeListedIsStillRead) {
  folder.write("SAVE001.CMT", std::string("Unlisted\0", 9));
  ::chmod((folder.path() / "SAVE001.CMT").c_str(), 0444);
  ::chmod(folder.path().c_str(), 0311);  // search, but no read: no listing
  int status = runUnprivileged([&] {
    buildCatalogue(program.files, program.catalogue);
    if (program.catalogue.slotTitles[1] != "Unlisted") return 1;
    if (program.catalogue.slotFileNames[2]) return 2;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(CatalogueOnDiskTest, UnreadableCommentIsAnAccessError) {
  folder.write("SAVE005.CMT", "secret");
  ::chmod((folder.path() / "SAVE005.CMT").c_str(), 0);
  ::chmod(folder.path().c_str(), 0755);
  int status = runUnprivileged([&] {
    try {
      buildCatalogue(program.files, program.catalogue);
    } catch (const RuntimeError& error) {
      bool named = std::string(error.what()).find("SAVE005.CMT") != std::string::npos;
      return error.code == errPathAccess && named ? 0 : 1;
    }
    return 2;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace km::test
