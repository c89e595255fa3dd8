// --restore, case by case, on the in-memory disk: into its own slot and into another, over
// a save the journal does not hold yet (recorded first), into a file of
// another letter case; over what is no snapshot (a save cut short, kept as
// it is), from a snapshot without a comment file, keeping each replaced
// file's access; and the snapshots it refuses (missing, no snapshot,
// another edition, damaged) and the slots it will not write into (one it
// cannot record first, a save folder inside a journal), each leaving the
// folder as it was and naming the way forward.
#include "shell/restore_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "journal/damaged_saves.h"
#include "journal/snapshot_facts.h"
#include "support/restore_campaign.h"
#include "support/session_harness.h"

namespace km {

// A file's access as a failure shows it.
void PrintTo(const FileAccess& access, std::ostream* out) {
  *out << "mode " << std::oct << access.mode << std::dec << ", owner " << access.owner << ":" << access.group
       << ", attributes " << access.attributes;
}

}  // namespace km

namespace km::test {
namespace {

namespace fs = std::filesystem;

const std::string first = "20261225T103107Z_SAVE007";
const std::string second = "20261226T103107Z_SAVE007";

TEST(RestoreCommand, WritesTheSnapshotBackOnceTheSlotIsRecorded) {
  struct Case {
    const char* what;
    std::function<void(RestoreCampaign&)> before;
    std::vector<std::string> arguments;
    std::string out;
    std::string restoredFile;  // the saved game's name in the folder afterwards
    std::string commentFile;
    size_t snapshotsMade;
    std::string keptAs;  // the file the new snapshot keeps, when one is made
  };
  const Case cases[] = {
      {"its own slot, whose save is recorded",
       nullptr,
       {first},
       "SAVE007.DAT restored from " + first + " (the save it replaced recorded as " + second + ")\n",
       "SAVE007.DAT",
       "SAVE007.CMT",
       0,
       ""},
      {"SLOT:N, numbered as --history numbers",
       nullptr,
       {"7:1"},
       "SAVE007.DAT restored from " + first + " (the save it replaced recorded as " + second + ")\n",
       "SAVE007.DAT",
       "SAVE007.CMT",
       0,
       ""},
      {"its own slot, holding a save not recorded yet",
       [](RestoreCampaign& c) { c.folder.write("SAVE007.DAT", c.battles[2]); },
       {first},
       "SAVE007.DAT restored from " + first +
           " (the save it replaced recorded as 20270101T103107Z_SAVE007)\n",
       "SAVE007.DAT",
       "SAVE007.CMT",
       1,
       "SAVE007.DAT"},
      {"--to another slot, holding a save not recorded yet",
       nullptr,
       {first, "--to", "8"},
       "SAVE008.DAT restored from " + first +
           " (the save it replaced recorded as 20270101T103107Z_SAVE008)\n",
       "SAVE008.DAT",
       "SAVE008.CMT",
       1,
       "SAVE008.DAT"},
      {"--to an empty slot",
       nullptr,
       {"7:2", "--to", "9"},
       "SAVE009.DAT restored from " + second + " (the slot held no save)\n",
       "SAVE009.DAT",
       "SAVE009.CMT",
       0,
       ""},
      {"a slot whose files are named in small letters",
       [](RestoreCampaign& c) {
         c.folder.remove("SAVE008.DAT");
         c.folder.remove("SAVE008.CMT");
         writeComment(c.folder, "save008.cmt", "Ortona, later");
         c.folder.write("save008.dat", c.battles[3]);
       },
       {first, "--to", "8"},
       "save008.dat restored from " + first +
           " (the save it replaced recorded as 20270101T103107Z_save008)\n",
       "save008.dat",
       "save008.cmt",
       1,
       "save008.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreCampaign campaign;
    if (c.before) c.before(campaign);
    const std::string oldSave =
        campaign.folder.has(c.restoredFile) ? campaign.folder.read(c.restoredFile) : "";
    const std::vector<std::string> snapshotsBefore = campaign.snapshots();
    RestoreCampaign::Run run = campaign.restore(c.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    const std::string restored = c.arguments[0] == "7:2" ? second : first;
    EXPECT_EQ(campaign.folder.read(c.restoredFile), campaign.kept(restored, "SAVE007.DAT"));
    EXPECT_EQ(campaign.folder.read(c.commentFile), campaign.kept(restored, "SAVE007.CMT"));
    std::vector<std::string> snapshots = campaign.snapshots();
    ASSERT_EQ(snapshots.size(), snapshotsBefore.size() + c.snapshotsMade);
    if (c.snapshotsMade) {
      EXPECT_EQ(campaign.kept(snapshots.back(), c.keptAs), oldSave) << "the save it replaced";
    }
    // Nothing else in the folder: no temporary file, no file of another case.
    size_t files = 0;
    for (const auto& [name, bytes] : campaign.folder.snapshot()) files += name != restoreJournalName;
    EXPECT_EQ(files, c.arguments.back() == "9" ? 6u : 4u);
  }
}

// A copy of the snapshot first, as another program may have kept it: with
// no comment file. Its folder name.
std::string snapshotWithoutComment(RestoreCampaign& campaign) {
  const std::string name = "20261227T000000Z_SAVE007";
  const std::string from = restoreJournalName + "/" + first + "/";
  std::optional<SnapshotFacts> facts = parseSnapshotJson(campaign.folder.read(from + "snapshot.json"));
  facts->commentFile.reset();
  facts->commentSha256.reset();
  campaign.folder.write(restoreJournalName + "/" + name + "/SAVE007.DAT",
                        campaign.folder.read(from + "SAVE007.DAT"));
  campaign.folder.write(restoreJournalName + "/" + name + "/snapshot.json", snapshotJson(*facts));
  return name;
}

// What the slot held goes into the journal first, whatever it was: a
// snapshot, or (no snapshot) a damaged save kept as it is.
TEST(RestoreCommand, KeepsWhatItReplacesWhateverItIs) {
  const std::string damaged = "damaged/20270101T103107Z_SAVE008";
  {
    SCOPED_TRACE("a save cut short: kept in damaged/, never a snapshot");
    RestoreCampaign campaign;
    const std::string cut = campaign.battles[3].substr(0, 20000);
    campaign.folder.write("SAVE008.DAT", cut);
    const std::string comment = campaign.folder.read("SAVE008.CMT");
    const std::vector<std::string> snapshotsBefore = campaign.snapshots();
    RestoreCampaign::Run run = campaign.restore({first, "--to", "8"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "SAVE008.DAT restored from " + first +
                           " (the save it replaced, cut short, kept in the journal as " + damaged + ")\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(campaign.folder.read("SAVE008.DAT"), campaign.kept(first, "SAVE007.DAT"));
    EXPECT_EQ(campaign.kept(damaged, "SAVE008.DAT"), cut);
    EXPECT_EQ(campaign.kept(damaged, "SAVE008.CMT"), comment);
    std::optional<DamagedSaveFacts> facts = parseDamagedJson(campaign.kept(damaged, "damaged.json"));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->slot, 8);
    EXPECT_EQ(facts->why, "SAVE008.DAT: cut short (20000 bytes, a saved game has 27301)");
    EXPECT_EQ(facts->files.size(), 2u);
    std::vector<std::string> folders = snapshotsBefore;  // no snapshot made, but damaged/
    folders.push_back("damaged");
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(campaign.snapshots(), folders);
  }
  {
    SCOPED_TRACE("a snapshot without a comment file: the slot's comment file goes, recorded first");
    RestoreCampaign campaign;
    const std::string snapshot = snapshotWithoutComment(campaign);
    const std::string comment = campaign.folder.read("SAVE008.CMT");
    RestoreCampaign::Run run = campaign.restore({snapshot, "--to", "8"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "SAVE008.DAT restored from " + snapshot +
                  " (the save it replaced recorded as 20270101T103107Z_SAVE008; SAVE008.CMT removed, "
                  "as the snapshot has no comment file)\n");
    EXPECT_FALSE(campaign.folder.has("SAVE008.CMT"));
    EXPECT_EQ(campaign.kept("20270101T103107Z_SAVE008", "SAVE008.CMT"), comment);
  }
  {
    SCOPED_TRACE("a slot not listed whose saved game is there, empty, as the game leaves a slot");
    RestoreCampaign campaign;
    campaign.folder.remove("SAVE008.CMT");
    campaign.folder.write("SAVE008.DAT", "");
    RestoreCampaign::Run run = campaign.restore({first, "--to", "8"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "SAVE008.DAT restored from " + first + " (the slot held no save)\n");
    EXPECT_EQ(campaign.folder.read("SAVE008.DAT"), campaign.kept(first, "SAVE007.DAT"));
  }
}

// A replaced file keeps its permissions, owner and group (its attributes on
// Windows); a file made new gets the folder's usual ones.
TEST(RestoreCommand, AReplacedFileKeepsItsAccess) {
  RestoreCampaign campaign;
  const FileAccess own{0600, 1000, 1000, 0x22};
  campaign.folder.memory().setAccess(campaign.folder.path() / "SAVE008.DAT", own);
  const FileAccess usual = campaign.folder.files().stat(campaign.folder.path() / "SAVE008.CMT").access;
  RestoreCampaign::Run run = campaign.restore({first, "--to", "8"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(campaign.folder.files().stat(campaign.folder.path() / "SAVE008.DAT").access, own);
  EXPECT_EQ(campaign.folder.files().stat(campaign.folder.path() / "SAVE008.CMT").access, usual);
}

// Each refusal names what stands in the way and the way forward.
TEST(RestoreCommand, RefusesWhatItCannotRestoreAndWritesNothing) {
  struct Case {
    const char* what;
    std::function<void(RestoreCampaign&)> before;
    std::vector<std::string> arguments;
    std::string err;
    std::string wayForward;
  };
  const Case cases[] = {
      {"a snapshot not there",
       nullptr,
       {"20261231T000000Z_SAVE007"},
       "holds no snapshot 20261231T000000Z_SAVE007 (2 folders of slot 7 of the savefile edition",
       "--history 7 lists them"},
      {"SLOT:N beyond the snapshots",
       nullptr,
       {"7:3"},
       restoreJournalName + " holds 2 snapshots of slot 7 (savefile), 7:1 to 7:2 (7:-1 the newest",
       "--history 7 lists them"},
      {"SLOT:N of a slot without snapshots",
       nullptr,
       {"9:1"},
       "9:1 names no snapshot: the journal ",
       "holds none of slot 9 (savefile); --history all lists the snapshots it holds"},
      {"a folder that is no snapshot",
       [](RestoreCampaign& c) { c.folder.makeFolder(restoreJournalName + "/20261231T000000Z_SAVE007"); },
       {"20261231T000000Z_SAVE007"},
       restoreJournalName + " is not a snapshot that can be read: it holds no snapshot.json",
       "--verify tells more"},
      {"a snapshot of another edition",
       nullptr,
       {first, "--edition", "scenario"},
       "snapshot " + first + " is of the savefile edition, not scenario",
       "--edition savefile names it"},
      {"a damaged snapshot",
       [](RestoreCampaign& c) {
         const std::string kept = restoreJournalName + "/" + first + "/SAVE007.DAT";
         std::string bytes = c.folder.read(kept);
         bytes[100] ^= 1;
         c.folder.write(kept, bytes);
       },
       {first},
       "snapshot " + first + " is damaged: SAVE007.DAT is not the file that was kept; nothing restored",
       "--history 7 lists the slot's other snapshots"},
      {"a save that cannot be read, so cannot be kept",
       [](RestoreCampaign& c) {
         c.folder.memory().inject({MemoryFileSystem::Operation::read, "SAVE008.DAT", Fault::io, 0, -1});
       },
       {first, "--to", "8"},
       "SAVE008.DAT: cannot open: Input/output error; it cannot be kept in the journal, so nothing restored",
       "--to another slot restores the snapshot beside it"},
      {"a save cut short that cannot be kept (the journal's disk full)",
       [](RestoreCampaign& c) {
         c.folder.write("SAVE008.DAT", c.battles[3].substr(0, 20000));
         c.folder.memory().failNext(MemoryFileSystem::Operation::makeFolder, "damaged", Fault::noSpace);
       },
       {first, "--to", "8"},
       "SAVE008.DAT: cut short (20000 bytes, a saved game has 27301); it cannot be kept in the journal "
       "(damaged: cannot create the folder: No space left on device), so nothing restored",
       "--to another slot restores the snapshot beside it"},
      {"a slot with a title and no saved game",
       [](RestoreCampaign& c) { c.folder.remove("SAVE008.DAT"); },
       {first, "--to", "8"},
       "SAVE008.CMT cannot be recorded first (the slot has no saved game); nothing restored",
       "move it out of the save folder first, or --to another slot"},
      {"a folder in the saved game's place",
       [](RestoreCampaign& c) {
         c.folder.remove("SAVE008.DAT");
         c.folder.remove("SAVE008.CMT");
         c.folder.makeFolder("SAVE008.DAT");
       },
       {first, "--to", "8"},
       "SAVE008.DAT",
       "--to another slot restores the snapshot beside it"},
      {"a save folder inside the journal (a snapshot's folder)",
       nullptr,
       {first, "--to", "8", "--dir", "/in-memory/saves/" + restoreJournalName + "/" + second, "--journal",
        "/in-memory/saves/" + restoreJournalName},
       "is inside a journal",
       "--dir the game's own save folder"},
      {"a save folder that is a snapshot's, of another journal",
       nullptr,
       {first, "--dir", "/in-memory/saves/" + restoreJournalName + "/" + second, "--journal",
        "/in-memory/saves/" + restoreJournalName + "/" + second + "/journal"},
       "is inside a journal",
       "--dir the game's own save folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreCampaign campaign;
    if (c.before) c.before(campaign);
    const auto folderBefore = campaign.folder.snapshot();
    const std::vector<std::string> snapshotsBefore = campaign.snapshots();
    RestoreCampaign::Run run = campaign.restore(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.wayForward), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
    EXPECT_TRUE(campaign.folder.snapshot() == folderBefore) << "the folder changed";
    EXPECT_EQ(campaign.snapshots(), snapshotsBefore);
  }
}

// A save the game holds open for writing (Windows tells) is said as
// --record says it, and the slot stays as it was.
TEST(RestoreCommand, OnWindowsASaveTheGameHoldsOpenIsSaidAsRecordingSaysIt) {
  RestoreCampaign campaign(TestFolder::Storage::windowsMemory);
  std::unique_ptr<OutputFile> game =
      campaign.folder.files().openFile(campaign.folder.path() / "SAVE007.DAT", OutputMode::keep);
  const auto folderBefore = campaign.folder.snapshot();
  RestoreCampaign::Run run = campaign.restore({"7:1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "kestrelmark: SAVE007.DAT: another program has it open for writing (the game may be writing it); "
            "nothing restored (run it again once the game has saved)\n");
  EXPECT_TRUE(campaign.folder.snapshot() == folderBefore) << "the folder changed";
}

// A journal inside a snapshot (of the journal in the save folder) would
// have a snapshot changed by the recording that comes first.
TEST(RestoreCommand, RefusesAJournalInsideASnapshot) {
  RestoreCampaign campaign;
  const std::string inside = "/in-memory/saves/" + restoreJournalName + "/" + second + "/journal";
  campaign.folder.memory().addFolder(inside);
  RestoreCampaign::Run run = campaign.restore({"7:1", "--journal", inside});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("kestrelmark: the journal " + inside + " is inside the snapshot ", 0), 0u)
      << run.err;
  EXPECT_NE(run.err.find(second + "; nothing restored (--journal the journal's own folder)\n"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace km::test
