// --restore on the in-memory disk with a fault where a disk fails it: a
// write, a flush, a rename, putting the old file back; the game saving in
// the middle; a kill or a power cut at every call. Each time the slot holds
// its old files or the snapshot's, never a mix, the line says which, no
// temporary is left in the save folder, and what the restore replaced is
// in the journal; a restore stopped part way is settled by the next run.
#include "shell/restore_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <random>
#include <set>

#include "journal/journal.h"
#include "journal/slot_recording.h"
#include "runtime/files/temporary_names.h"
#include "support/restore_campaign.h"

namespace km::test {
namespace {

using Operation = MemoryFileSystem::Operation;

const std::string first = "20261225T103107Z_SAVE007";
const std::string slot8Recorded = "20270101T103107Z_SAVE008";  // slot 8's save, recorded first
const std::string intentName = ".kestrelmark-restore.json";

// The slot files a restore of first into slot `to` leaves.
std::map<std::string, std::string> restoredSlot(const RestoreCampaign& campaign, int to) {
  std::map<std::string, std::string> files = campaign.slotFiles();
  const std::string stem = to == 8 ? "SAVE008" : "SAVE009";
  files[stem + ".CMT"] = campaign.kept(first, "SAVE007.CMT");
  files[stem + ".DAT"] = campaign.kept(first, "SAVE007.DAT");
  return files;
}

// What each file of the slot holds, for a failure's message: "SAVE008.CMT
// the snapshot's, SAVE008.DAT its own".
std::string whatIsWhere(const std::map<std::string, std::string>& slot,
                        const std::map<std::string, std::string>& oldSlot,
                        const std::map<std::string, std::string>& newSlot) {
  std::set<std::string> names;
  for (const auto* files : {&slot, &oldSlot, &newSlot})
    for (const auto& [name, bytes] : *files) names.insert(name);
  std::string words = "the slot holds:";
  for (const std::string& name : names) {
    auto at = slot.find(name);
    auto was = oldSlot.find(name), is = newSlot.find(name);
    words += " " + name + " ";
    if (at == slot.end())
      words += "missing";
    else if (is != newSlot.end() && at->second == is->second && was != oldSlot.end() &&
             at->second == was->second)
      words += "as before";
    else if (is != newSlot.end() && at->second == is->second)
      words += "the snapshot's";
    else if (was != oldSlot.end() && at->second == was->second)
      words += "its own";
    else
      words += "other bytes";
    words += ";";
  }
  return words;
}

std::vector<std::string> temporariesIn(const std::map<std::string, std::string>& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files)
    if (isTemporaryFileName(name)) names.push_back(name);
  return names;
}

bool holdsIntent(const RestoreCampaign& campaign) {
  return campaign.folder.has(restoreJournalName + "/" + intentName);
}

// Runs action before the first call the program makes on a file whose
// name begins with start (a temporary's, whose digits are drawn at random).
void before(RestoreCampaign& campaign, Operation operation, const std::string& start,
            std::function<void(const std::string& name)> action) {
  auto done = std::make_shared<bool>(false);
  campaign.folder.memory().beforeEachCall([=](const MemoryFileSystem::Access& access) {
    if (*done || access.operation != operation || !access.name.starts_with(start)) return;
    *done = true;
    action(access.name);
  });
}

TEST(RestoreFaults, AFailureLeavesTheSlotWholeAndTheLineSaysWhatIsWhere) {
  struct Case {
    const char* what;
    int to;  // the slot restored into
    std::function<void(RestoreCampaign&)> fault;
    std::string err;  // a part of the one line
    enum { asItWas, restored, mixed } slot;
    std::string settled;  // what the next run says; empty: nothing is left to settle
  };
  const Case cases[] = {
      {"the saved game's rename fails: the comment file is put back", 8,
       [](RestoreCampaign& c) { c.folder.memory().failNext(Operation::rename, "SAVE008.DAT", Fault::io); },
       "kestrelmark: SAVE008.DAT: cannot put in place: Input/output error; the slot is as it was\n",
       Case::asItWas, ""},
      {"into an empty slot, the saved game's rename fails: the comment file goes again", 9,
       [](RestoreCampaign& c) { c.folder.memory().failNext(Operation::rename, "SAVE009.DAT", Fault::io); },
       "kestrelmark: SAVE009.DAT: cannot put in place: Input/output error; the slot is as it was\n",
       Case::asItWas, ""},
      {"24 KiB free when the temporaries are written: they go, nothing is renamed", 8,
       [](RestoreCampaign& c) {
         before(c, Operation::create, "." + intentName, [&c](const std::string&) {
           c.folder.memory().limitSpace(c.folder.memory().usedBytes() + (24 << 10));
         });
       },
       "kestrelmark: SAVE008.DAT: cannot write: No space left on device; the slot is as it was\n",
       Case::asItWas, ""},
      {"the save folder takes no new file (the user may not write it): a temporary is refused", 8,
       [](RestoreCampaign& c) {
         before(c, Operation::create, ".SAVE008.CMT.kestrel-", [&c](const std::string& name) {
           c.folder.memory().failNext(Operation::create, name, Fault::accessDenied);
         });
       },
       "kestrelmark: SAVE008.CMT: cannot create its new copy in the save folder: Permission denied; the slot "
       "is as it was\n",
       Case::asItWas, ""},
      {"a temporary's flush fails", 8,
       [](RestoreCampaign& c) {
         before(c, Operation::create, ".SAVE008.DAT.kestrel-", [&c](const std::string& name) {
           c.folder.memory().failNext(Operation::flush, name, Fault::io);
         });
       },
       "kestrelmark: SAVE008.DAT: cannot flush to the disk: Input/output error; the slot is as it was\n",
       Case::asItWas, ""},
      {"a temporary cannot take the old file's permissions", 8,
       [](RestoreCampaign& c) {
         before(c, Operation::create, ".SAVE008.CMT.kestrel-", [&c](const std::string& name) {
           c.folder.memory().failNext(Operation::access, name, Fault::accessDenied);
         });
       },
       "kestrelmark: SAVE008.CMT: cannot set its permissions: Permission denied; the slot is as it was\n",
       Case::asItWas, ""},
      {"the journal cannot record the restore (its disk full)", 8,
       [](RestoreCampaign& c) {
         before(c, Operation::create, "." + intentName + ".kestrel-", [&c](const std::string& name) {
           c.folder.memory().failNext(Operation::write, name, Fault::noSpace);
         });
       },
       "kestrelmark: the journal cannot record the restore: " + intentName +
           ": cannot write: No space left on device; the slot is as it was\n",
       Case::asItWas, ""},
      {"the save folder's flush fails after the renames", 8,
       [](RestoreCampaign& c) {
         // The first flush of the save folder is the journal's name in it, once a run.
         c.folder.memory().inject({Operation::flushFolder, "saves", Fault::io, 1, 1});
       },
       "kestrelmark: SAVE008.DAT restored from " + first + " (the save it replaced recorded as " +
           slot8Recorded +
           "), but it may not be on the disk yet: saves: cannot flush the folder to the disk: Input/output "
           "error\n",
       Case::restored,
       "the restore of SAVE008.DAT from " + first +
           ", left unsettled by its run, had put every file in place: "
           "it is finished"},
      {"the saved game's rename fails, and putting the comment file back fails too", 8,
       [](RestoreCampaign& c) {
         c.folder.memory().failNext(Operation::rename, "SAVE008.DAT", Fault::io);
         c.folder.memory().inject({Operation::rename, "SAVE008.CMT", Fault::io, 1, 1});
       },
       "kestrelmark: SAVE008.DAT: cannot put in place: Input/output error; putting the slot back failed too "
       "(SAVE008.CMT: cannot put in place: Input/output error): SAVE008.CMT holds the snapshot's comment "
       "file, "
       "SAVE008.DAT holds its old saved game (kept in the journal as " +
           slot8Recorded + "/SAVE008.DAT); the next run of kestrelmark puts it back\n",
       Case::mixed,
       "the restore of SAVE008.DAT from " + first +
           " that was stopped part way is undone: the slot is as it was"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreCampaign campaign;
    const auto oldSlot = campaign.slotFiles();
    const auto newSlot = restoredSlot(campaign, c.to);
    c.fault(campaign);
    RestoreCampaign::Run run = campaign.restore({first, "--to", std::to_string(c.to)});
    campaign.folder.memory().beforeEachCall(nullptr);
    campaign.folder.memory().clearFaults();
    campaign.folder.memory().limitSpace(std::nullopt);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    const auto slot = campaign.slotFiles();
    EXPECT_EQ(temporariesIn(slot), std::vector<std::string>{});
    if (c.slot != Case::mixed) {
      EXPECT_TRUE(slot == (c.slot == Case::restored ? newSlot : oldSlot))
          << whatIsWhere(slot, oldSlot, newSlot);
    }
    EXPECT_EQ(holdsIntent(campaign), !c.settled.empty());
    if (c.to == 8) {
      EXPECT_EQ(campaign.kept(slot8Recorded, "SAVE008.DAT"), oldSlot.at("SAVE008.DAT"));
    }

    RestoreCampaign::Run next = campaign.settle();
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.err, c.settled.empty() ? "" : "kestrelmark: " + c.settled + "\n");
    EXPECT_FALSE(holdsIntent(campaign));
    EXPECT_TRUE(campaign.slotFiles() == (c.slot == Case::restored ? newSlot : oldSlot))
        << "after the next run, " << whatIsWhere(campaign.slotFiles(), oldSlot, newSlot);
  }
}

// The game saves into the slot after the restore read it: its save is not
// written over, and it is recorded.
TEST(RestoreFaults, ASaveTheGameWritesMeanwhileIsKeptAndRecorded) {
  RestoreCampaign campaign;
  const std::string gameSave = campaign.battles[2];
  before(campaign, Operation::create, ".SAVE008.DAT.kestrel-", [&](const std::string&) {
    campaign.folder.memory().advanceClock(std::chrono::seconds(3));
    campaign.folder.write("SAVE008.DAT", gameSave);
  });
  const std::string oldComment = campaign.folder.read("SAVE008.CMT");
  RestoreCampaign::Run run = campaign.restore({first, "--to", "8"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "kestrelmark: SAVE008.DAT was written while it was being restored (the game saved it): nothing "
            "restored, the slot is as the game left it; its new save recorded as " +
                slot8Recorded + "-2\n");
  EXPECT_EQ(campaign.folder.read("SAVE008.DAT"), gameSave);
  EXPECT_EQ(campaign.folder.read("SAVE008.CMT"), oldComment);
  EXPECT_EQ(campaign.kept(slot8Recorded + "-2", "SAVE008.DAT"), gameSave);
  EXPECT_EQ(campaign.kept(slot8Recorded, "SAVE008.DAT"), campaign.battles[3]);
  EXPECT_EQ(temporariesIn(campaign.slotFiles()), std::vector<std::string>{});
  EXPECT_FALSE(holdsIntent(campaign));
}

// The temporary files of a restore killed outright (none of one it settles)
// go at the next restore, said: all of them, since every restore writes
// them holding the journal's lock, which this one holds; another
// temporary file of ours (a report's) once it is ten minutes old, and a
// younger one may be another run's, and stays.
TEST(RestoreFaults, TemporariesLeftByAKilledRunAreRemovedAndSaid) {
  RestoreCampaign campaign;
  const std::string staleReport = ".frc_v8.txt.kestrel-00000000000000aa.tmp";
  const std::string youngReport = ".frc_v8.txt.kestrel-00000000000000bb.tmp";
  const std::string restores = ".SAVE008.DAT.kestrel-fedcba9876543210.tmp";
  campaign.folder.write(staleReport, "left by a kill");
  campaign.folder.memory().advanceClock(std::chrono::minutes(11));
  campaign.folder.write(youngReport, "being written");
  campaign.folder.write(restores, "left by a kill");
  RestoreCampaign::Run run = campaign.restore({first, "--to", "8"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string removed =
      " from the save folder: a temporary file a run of kestrelmark that was stopped left there\n";
  EXPECT_EQ(run.err,
            "kestrelmark: removed " + restores + removed + "kestrelmark: removed " + staleReport + removed);
  EXPECT_FALSE(campaign.folder.has(staleReport));
  EXPECT_FALSE(campaign.folder.has(restores));
  EXPECT_TRUE(campaign.folder.has(youngReport));
}

// The next --record removes them too (it holds the lock), saying so.
TEST(RestoreFaults, TheNextRecordingRemovesARestoresTemporaries) {
  RestoreCampaign campaign;
  const std::string restores = ".SAVE008.CMT.kestrel-0123456789abcdef.tmp";
  campaign.folder.write(restores, "left by a kill");
  std::vector<std::string> notes;
  Journal journal(campaign.folder.files(), campaign.folder.path() / restoreJournalName,
                  [&](const std::string& words) { notes.push_back(words); });
  RecordingPass pass(campaign.folder.files(), campaign.folder.path(), savedGameEdition(), journal);
  EXPECT_FALSE(campaign.folder.has(restores));
  EXPECT_EQ(notes, std::vector<std::string>{"removed " + restores +
                                            " from the save folder: a temporary file a restore that was "
                                            "stopped left there"});
}

// The calls of a restore of first into slot 8, from the settling of an
// intent to the last flush, without a fault.
size_t callsOfARestore() {
  RestoreCampaign campaign;
  campaign.folder.memory().clearAccesses();
  campaign.restore({first, "--to", "8"});
  return campaign.folder.memory().accesses().size();
}

// What the slot and the journal are after a restore ended as it did and a
// later run settled it: the slot's old files or the snapshot's, nothing in
// between, no temporary and no intent left, and the old save in the journal.
void expectWhole(RestoreCampaign& campaign, const std::map<std::string, std::string>& oldSlot,
                 const std::map<std::string, std::string>& newSlot, const std::string& what,
                 std::map<std::string, int>& outcomes) {
  RestoreCampaign::Run next = campaign.settle();
  EXPECT_EQ(next.status, 0) << what << ": " << next.err;
  const auto slot = campaign.slotFiles();
  const bool isOld = slot == oldSlot, isNew = slot == newSlot;
  EXPECT_TRUE(isOld || isNew) << what << ": a mix: " << whatIsWhere(slot, oldSlot, newSlot);
  EXPECT_FALSE(holdsIntent(campaign)) << what;
  EXPECT_EQ(temporariesIn(slot), std::vector<std::string>{}) << what;
  if (isNew) {  // the restore got as far as its renames: the old save was recorded first
    bool kept = false;
    for (const std::string& snapshot : campaign.snapshots())
      kept = kept || (snapshot.find("SAVE008") != std::string::npos &&
                      campaign.folder.has(restoreJournalName + "/" + snapshot + "/SAVE008.DAT") &&
                      campaign.kept(snapshot, "SAVE008.DAT") == oldSlot.at("SAVE008.DAT"));
    EXPECT_TRUE(kept) << what << ": the save it replaced is not in the journal";
  }
  ++outcomes[std::string(isNew ? "restored" : "as it was") +
             (next.err.empty() ? "" : ", settled by the next run")];
}

// A kill (SIGKILL) at each call: every change made stays; a power cut at
// each call, on the POSIX and the Windows rules, with four ways the disk
// may come back: only what was flushed is sure.
TEST(RestoreFaults, AKillOrAPowerCutAtEveryCallLeavesTheSlotWhole) {
  const size_t calls = callsOfARestore();
  ASSERT_GT(calls, 40u);
  std::map<std::string, int> outcomes;
  int runs = 0;
  for (size_t at = 0; at < calls; ++at) {
    for (int way = 0; way < 9; ++way) {  // 0: a kill; 1 to 4: POSIX power cuts; 5 to 8: Windows
      RestoreCampaign campaign(way >= 5 ? TestFolder::Storage::windowsMemory : TestFolder::Storage::memory);
      const auto oldSlot = campaign.slotFiles();
      const auto newSlot = restoredSlot(campaign, 8);
      campaign.folder.memory().cutPowerAfter(static_cast<long>(at));
      try {
        campaign.restore({first, "--to", "8"});
      } catch (const PowerCut&) {
      }
      if (way == 0) {
        campaign.folder.memory().revive();
      } else {
        std::mt19937_64 random(at * 16 + way);
        campaign.folder.memory().restart(random);
      }
      expectWhole(campaign, oldSlot, newSlot,
                  "stopped at call " + std::to_string(at) + (way == 0 ? " (a kill)" : " (a power cut)"),
                  outcomes);
      ++runs;
    }
  }
  std::cout << runs << " restores stopped at each of " << calls << " calls:";
  for (const auto& [outcome, count] : outcomes) std::cout << " " << count << " " << outcome << ";";
  std::cout << "\n";
}

// An I/O error and a full disk at each call in turn: the line true to the
// slot it leaves.
TEST(RestoreFaults, AnIoErrorOrAFullDiskAtEveryCallLeavesTheSlotWholeAndSaysSo) {
  const size_t calls = callsOfARestore();
  std::map<std::string, int> outcomes;
  int runs = 0;
  for (size_t at = 0; at < calls + 4; ++at) {  // the checks before the renames take faults too
    for (Fault fault : {Fault::io, Fault::noSpace}) {
      RestoreCampaign campaign;
      const auto oldSlot = campaign.slotFiles();
      const auto newSlot = restoredSlot(campaign, 8);
      // The call `at` fails, whatever it is; one that cannot fail (a
      // delete, a check) goes through.
      campaign.folder.memory().inject({Operation::any, "", fault, static_cast<int>(at), 1});
      RestoreCampaign::Run run = campaign.restore({first, "--to", "8"});
      campaign.folder.memory().clearFaults();
      const std::string what =
          "call " + std::to_string(at) + (fault == Fault::io ? " EIO" : " ENOSPC") + ": " + run.err;
      const auto slot = campaign.slotFiles();
      if (run.status == 0) {
        EXPECT_TRUE(slot == newSlot) << what << whatIsWhere(slot, oldSlot, newSlot);
        EXPECT_EQ(run.err, "") << what;
      } else if (run.err.find("the slot is as it was") != std::string::npos ||
                 run.err.find("nothing restored") != std::string::npos) {
        EXPECT_TRUE(slot == oldSlot) << what << whatIsWhere(slot, oldSlot, newSlot);
      } else if (run.err.find("may not be on the disk yet") != std::string::npos) {
        EXPECT_TRUE(slot == newSlot) << what << whatIsWhere(slot, oldSlot, newSlot);
      } else {
        EXPECT_NE(run.err.find("the next run of kestrelmark puts it back"), std::string::npos) << what;
      }
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << what << ": one line";
      EXPECT_EQ(temporariesIn(slot), std::vector<std::string>{}) << what;
      expectWhole(campaign, oldSlot, newSlot, what, outcomes);
      ++runs;
    }
  }
  std::cout << runs << " restores with a fault at each of " << calls << " calls:";
  for (const auto& [outcome, count] : outcomes) std::cout << " " << count << " " << outcome << ";";
  std::cout << "\n";
}

}  // namespace
}  // namespace km::test
