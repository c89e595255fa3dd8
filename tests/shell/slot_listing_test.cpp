// The slot listing (--list): which slots it shows, and the catalogue rules
// it shares with the start-up.
#include "shell/slot_listing.h"

#include <gtest/gtest.h>

#include <sstream>

#include "runtime/errors/runtime_error.h"
#include "support/session_harness.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

struct Listed {
  int status;
  std::string out;
  std::string err;
};

Listed list(TestFolder& folder, const Edition& edition, bool utf8) {
  Options options;
  options.command = Options::Command::list;
  options.folder = folder.path();
  options.edition = edition;
  std::ostringstream out, err;
  int status = runSlotListing(folder.files(), options, utf8, out, err);
  return {status, out.str(), err.str()};
}

TEST(SlotListing, OneLinePerSlotTheCatalogueDoesNotMarkEmpty) {
  TestFolder folder;
  writeComment(folder, "SAVE001.CMT", "Kharkov");
  writeComment(folder, "save010.cmt", "Lower-case names");
  folder.write("SAVE011.CMT", std::string("\0untitled", 9));  // a slot with an empty title
  writeComment(folder, "SAVE012.CMT", "No saved game, still listed");
  folder.write("SAVE013.CMT", "");  // empty: not listed, and kept (the game may be writing it)
  folder.write("SAVE014.DAT", "a saved game without a comment");
  folder.write("SAVE200.CMT", std::string(40, 'x'));
  Listed listed = list(folder, savedGameEdition(), true);
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out,
            "1\tKharkov\n"
            "10\tLower-case names\n"
            "11\t\n"
            "12\tNo saved game, still listed\n"
            "200\t" +
                std::string(35, 'x') + "\n");
  EXPECT_EQ(listed.err, "");
  EXPECT_EQ(folder.snapshot().size(), 7u);  // nothing created, nothing deleted
}

TEST(SlotListing, AnUnreadableCommentFileIsOneLineTheOtherSlotsAreListed) {
  for (Options::Format format : {Options::Format::text, Options::Format::json}) {
    TestFolder folder;
    writeComment(folder, "SAVE001.CMT", "First");
    writeComment(folder, "SAVE150.CMT", "Locked");
    writeComment(folder, "SAVE200.CMT", "Last");
    folder.memory().failNext(MemoryFileSystem::Operation::read, "SAVE150.CMT", Fault::accessDenied);
    Options options;
    options.command = Options::Command::list;
    options.folder = folder.path();
    options.format = format;
    std::ostringstream out, err;
    EXPECT_EQ(runSlotListing(folder.files(), options, true, out, err), 1);
    EXPECT_EQ(err.str(), "kestrelmark: slot 150: SAVE150.CMT: cannot open: Permission denied\n");
    if (format == Options::Format::text)
      EXPECT_EQ(out.str(), "1\tFirst\n200\tLast\n");
    else
      EXPECT_EQ(out.str(),
                "{\"edition\":\"savefile\",\"slots\":[\n{\"slot\":1,\"title\":\"First\"},\n{\"slot\":200,"
                "\"title\":\"Last\"}\n]}\n");
  }
}

TEST(SlotListing, EachEditionListsItsOwnSlots) {
  TestFolder folder;
  writeComment(folder, "SAVE002.CMT", "saved game");
  writeComment(folder, "SCEN002.CMT", "scenario");
  writeComment(folder, "EMAIL2.CMT", "e-mail");
  writeComment(folder, "EMAIL3.CMT", "beyond the two e-mail slots");
  EXPECT_EQ(list(folder, savedGameEdition(), true).out, "2\tsaved game\n");
  EXPECT_EQ(list(folder, scenarioEdition(), true).out, "2\tscenario\n");
  EXPECT_EQ(list(folder, emailEdition(), true).out, "2\te-mail\n");
}

}  // namespace
}  // namespace km::test
