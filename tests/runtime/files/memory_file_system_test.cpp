// The in-memory disk's own rules, which every test of the journal and every
// seeded simulation lean on: what a power cut may leave of each write and
// each change of names (all of it, and no more), its failures in the
// words and numbers of the real systems, and a run replayed from its seeds.
#include "support/memory_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "runtime/errors/runtime_error.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;
using Operation = MemoryFileSystem::Operation;

const fs::path folder = "/disk/saves";

// What the folder holds after a power cut, as "name=bytes" lines, for each
// of 64 seeds: every outcome a rule allows shows among them.
std::set<std::string> outcomesOf(
    const std::function<void(MemoryFileSystem&)>& before,
    MemoryFileSystem::Durability durability = MemoryFileSystem::Durability::posix) {
  std::set<std::string> outcomes;
  for (std::uint64_t seed = 0; seed < 64; ++seed) {
    MemoryFileSystem disk(0, durability);
    disk.addFolder(folder);
    before(disk);
    std::mt19937_64 random(seed);
    disk.restart(random);
    std::string state;
    for (const auto& [name, bytes] : disk.entries(folder))
      state += name + "=" + bytes.value_or("<folder>") + ";";
    outcomes.insert(state);
  }
  return outcomes;
}

void writeFile(MemoryFileSystem& disk, const std::string& name, const std::string& bytes, bool flushed) {
  std::unique_ptr<OutputFile> file = disk.openFile(folder / name, OutputMode::replace);
  file->write(bytes);
  if (flushed) file->flush();
  file->close();
}

TEST(PowerCut, DataIsDurableOnlyOnceItsFileIsFlushed) {
  const std::string bytes(5000, 'n');  // two blocks of 4 KiB, the second in part
  auto unflushed = outcomesOf([&](MemoryFileSystem& disk) {
    writeFile(disk, "a", bytes, false);
    disk.flushFolder(folder);
  });
  // All of it, none, cut short, zeros in its place, torn block by block.
  EXPECT_TRUE(unflushed.count("a=" + bytes + ";"));
  EXPECT_TRUE(unflushed.count("a=;"));
  EXPECT_TRUE(unflushed.count("a=" + std::string(5000, '\0') + ";"));
  bool cut = false, torn = false;
  for (const std::string& outcome : unflushed) {
    std::string left = outcome.substr(2, outcome.size() - 3);
    cut |= !left.empty() && left.size() < bytes.size();
    torn |= left.size() == bytes.size() && left[0] == 'n' && left[4999] == '\0';
    EXPECT_EQ(left.find_first_not_of(std::string("n\0", 2)), std::string::npos) << "no bytes but these";
  }
  EXPECT_TRUE(cut);
  EXPECT_TRUE(torn);

  EXPECT_EQ(outcomesOf([&](MemoryFileSystem& disk) {
              writeFile(disk, "a", bytes, true);
              disk.flushFolder(folder);
            }),
            std::set<std::string>{"a=" + bytes + ";"});

  // A file replaced in place and not flushed may come back as it was.
  auto rewritten = outcomesOf([&](MemoryFileSystem& disk) {
    disk.write(folder / "a", "old");
    writeFile(disk, "a", "new", false);
  });
  EXPECT_TRUE(rewritten.count("a=old;"));
  EXPECT_TRUE(rewritten.count("a=new;"));
}

TEST(PowerCut, ANameIsDurableOnlyOnceItsFolderIsFlushed) {
  auto made = outcomesOf([](MemoryFileSystem& disk) { writeFile(disk, "a", "bytes", true); });
  EXPECT_EQ(made, (std::set<std::string>{"", "a=bytes;"}));

  // A file put in place over another: the old one or the new, never neither.
  auto replaced = outcomesOf([](MemoryFileSystem& disk) {
    disk.write(folder / "a", "old");
    writeFile(disk, "a.tmp", "new", true);
    disk.renameReplacing(folder / "a.tmp", folder / "a");
  });
  EXPECT_EQ(replaced, (std::set<std::string>{"a=old;", "a=old;a.tmp=new;", "a=new;"}));
  EXPECT_EQ(outcomesOf([](MemoryFileSystem& disk) {
              disk.write(folder / "a", "old");
              writeFile(disk, "a.tmp", "new", true);
              disk.renameReplacing(folder / "a.tmp", folder / "a");
              disk.flushFolder(folder);
            }),
            std::set<std::string>{"a=new;"});

  // A folder made and renamed into place, with a file inside flushed there.
  auto placed = outcomesOf([](MemoryFileSystem& disk) {
    disk.createFolder(folder / "t");
    writeFile(disk, "t/x", "x", true);
    disk.flushFolder(folder / "t");
    EXPECT_TRUE(disk.renameNoReplace(folder / "t", folder / "s"));
  });
  EXPECT_TRUE(placed.count(""));
  EXPECT_TRUE(placed.count("s=<folder>;"));
  EXPECT_TRUE(placed.count("t=<folder>;"));
}

TEST(PowerCut, RenamesWithoutAFlushBetweenThemKeepNoOrder) {
  auto rename = [](MemoryFileSystem& disk, bool flushBetween) {
    disk.write(folder / "a", "a");
    disk.write(folder / "b", "b");
    disk.flushFolder(folder);
    disk.renameReplacing(folder / "a", folder / "A");
    if (flushBetween) disk.flushFolder(folder);
    disk.renameReplacing(folder / "b", folder / "B");
  };
  // The second kept while the first is undone, too.
  EXPECT_EQ(outcomesOf([&](MemoryFileSystem& disk) { rename(disk, false); }),
            (std::set<std::string>{"A=a;B=b;", "A=a;b=b;", "B=b;a=a;", "a=a;b=b;"}));
  EXPECT_EQ(outcomesOf([&](MemoryFileSystem& disk) { rename(disk, true); }),
            (std::set<std::string>{"A=a;B=b;", "A=a;b=b;"}));
}

TEST(PowerCut, OnWindowsARenameIsWrittenThroughAndAFolderFlushDoesNothing) {
  const auto windows = MemoryFileSystem::Durability::windows;
  EXPECT_EQ(outcomesOf(
                [](MemoryFileSystem& disk) {
                  writeFile(disk, "a", "bytes", true);
                  disk.flushFolder(folder);
                },
                windows),
            (std::set<std::string>{"", "a=bytes;"}));
  EXPECT_EQ(outcomesOf(
                [](MemoryFileSystem& disk) {
                  writeFile(disk, "t", "bytes", true);
                  writeFile(disk, "other", "o", true);
                  disk.renameReplacing(folder / "t", folder / "a");
                },
                windows),
            (std::set<std::string>{"a=bytes;other=o;"}));
}

// After a failed flush the pages may be gone and the error cleared: a later
// flush that succeeds proves nothing until the file is written anew.
TEST(PowerCut, AFileWhoseFlushFailedStaysUntrusted) {
  auto outcomes = outcomesOf([](MemoryFileSystem& disk) {
    disk.failNext(Operation::flush, "a", Fault::io);
    std::unique_ptr<OutputFile> file = disk.openFile(folder / "a", OutputMode::createNew);
    file->write("bytes");
    EXPECT_THROW(file->flush(), RuntimeError);
    file->flush();
    disk.flushFolder(folder);
  });
  EXPECT_TRUE(outcomes.count("a=;"));
  EXPECT_TRUE(outcomes.count("a=bytes;"));
}

// What the system wrote back survives a power cut, but for a file whose
// flush failed; what changed after it does not, until written back again.
TEST(PowerCut, WhatTheSystemWroteBackIsKeptButAFileWhoseFlushFailed) {
  auto outcomes = outcomesOf([](MemoryFileSystem& disk) {
    writeFile(disk, "a", "new", false);
    disk.failNext(Operation::flush, "b", Fault::io);
    std::unique_ptr<OutputFile> failed = disk.openFile(folder / "b", OutputMode::createNew);
    failed->write("lost");
    EXPECT_THROW(failed->flush(), RuntimeError);
    disk.writeBack();
    disk.renameReplacing(folder / "a", folder / "c");
  });
  bool renamed = false, notRenamed = false;
  for (const std::string& outcome : outcomes) {
    const bool a = outcome.starts_with("a=new;"), c = outcome.ends_with("c=new;");
    EXPECT_NE(a, c) << outcome;  // the bytes written back kept, under one name or the other
    renamed = renamed || c;
    notRenamed = notRenamed || a;
  }
  EXPECT_TRUE(renamed && notRenamed);
  EXPECT_TRUE(outcomes.count("a=new;b=;")) << "the failed flush's bytes kept by the write-back";
}

TEST(PowerCut, AtACallThatCallIsNotMadeAndNothingLaterIs) {
  MemoryFileSystem disk;
  disk.addFolder(folder);
  disk.write(folder / "kept", "k");
  std::unique_ptr<OutputFile> file = disk.openFile(folder / "a", OutputMode::createNew);
  disk.cutPowerAfter(1);
  file->write("one");                     // made
  EXPECT_THROW(file->flush(), PowerCut);  // the cut
  EXPECT_TRUE(disk.isDown());
  file->write("two");  // the program unwinding: nothing more happens, nothing throws
  EXPECT_FALSE(disk.deleteFile(folder / "kept"));
  EXPECT_EQ(disk.list(folder), std::nullopt);
  std::mt19937_64 random(1);
  disk.restart(random);
  EXPECT_FALSE(disk.isDown());
  EXPECT_EQ(disk.read(folder / "kept"), "k");
  EXPECT_NE(disk.read(folder / "a").value_or(""), "onetwo");
  file->write("three");  // a file opened before the cut writes nowhere
  EXPECT_EQ(disk.read(folder / "a").value_or("").find("three"), std::string::npos);
}

// A cut that stops the program silently: the call it comes at is not made
// and throws nothing, the test is told at that moment and what the call
// was, and the program runs on against a disk that does nothing.
TEST(PowerCut, ACutMayStopTheProgramWithoutAThrow) {
  MemoryFileSystem disk;
  disk.addFolder(folder);
  int told = 0;
  disk.whenCut([&] { ++told; });
  disk.cutPowerAfter(1, MemoryFileSystem::CutStops::silently);
  std::unique_ptr<OutputFile> file = disk.openFile(folder / "a", OutputMode::createNew);
  EXPECT_EQ(told, 0);
  EXPECT_NO_THROW(file->write("one"));  // the cut
  EXPECT_EQ(told, 1);
  ASSERT_TRUE(disk.cutCall());
  EXPECT_EQ(disk.cutCall()->operation, Operation::write);
  EXPECT_EQ(disk.cutCall()->path, "/disk/saves/a");
  EXPECT_TRUE(disk.isDown());
  EXPECT_FALSE(disk.createFolder(folder / "b"));
  std::mt19937_64 random(1);
  disk.restart(random);
  EXPECT_EQ(disk.read(folder / "a").value_or(""), "");
  EXPECT_FALSE(disk.has(folder / "b"));
  // A cut planned and called off never comes.
  disk.cutPowerAfter(0);
  disk.cancelPowerCut();
  EXPECT_TRUE(disk.createFolder(folder / "b"));
  EXPECT_EQ(told, 1);
}

TEST(PowerCut, ARunIsReplayedExactlyFromItsSeeds) {
  auto run = [](std::uint64_t seed) {
    MemoryFileSystem disk(seed);
    disk.addFolder(folder);
    for (int i = 0; i < 20; ++i) {
      writeFile(disk, "f" + std::to_string(disk.randomNumber() % 5), std::string(i * 700, 'x'), i % 3 == 0);
      if (i % 4 == 0) disk.flushFolder(folder);
    }
    std::mt19937_64 random(seed);
    disk.restart(random);
    return disk.entries(folder);
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST(MemoryFaults, EachFailsWithTheNumberAndWordsOfItsSystem) {
  struct Case {
    Fault fault;
    int code;
    const char* words;
  } cases[] = {
      {Fault::io, errDeviceIo, "Input/output error"},
      {Fault::noSpace, errDiskFull, "No space left on device"},
      {Fault::accessDenied, errPathAccess, "Permission denied"},
      {Fault::readOnly, errPermissionDenied, "Read-only file system"},
      {Fault::notFound, errFileNotFound, "No such file or directory"},
      {Fault::sharingViolation, errPermissionDenied,
       "The process cannot access the file because it is being used by another process"},
      {Fault::dataError, errDiskMedia, "Data error (cyclic redundancy check)"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem disk;
    disk.write(folder / "SAVE001.DAT", "game");
    disk.failNext(Operation::read, "SAVE001.DAT", c.fault);
    try {
      disk.readFileStart(folder / "SAVE001.DAT", 10, atOpenSavedGame);
      ADD_FAILURE() << c.words;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code, c.code);
      EXPECT_EQ(error.counter, atOpenSavedGame);
      EXPECT_EQ(std::string(error.what()), std::string("SAVE001.DAT: cannot open: ") + c.words);
    }
    EXPECT_EQ(disk.readFileStart(folder / "SAVE001.DAT", 10, atOpenSavedGame).bytes, "game") << "once";
  }
}

TEST(MemoryFaults, AimedByCallNameAndCount) {
  MemoryFileSystem disk;
  disk.addFolder(folder);
  disk.inject({Operation::any, "", Fault::io, 2, 2});  // the third and fourth call, whatever they are
  disk.stat(folder);
  disk.list(folder);
  EXPECT_THROW(disk.stat(folder), RuntimeError);
  EXPECT_THROW(disk.list(folder), RuntimeError);  // a listing fails whole
  EXPECT_NO_THROW(disk.list(folder));

  // A full disk takes what fits, then fails.
  disk.limitSpace(10);
  std::unique_ptr<OutputFile> file = disk.openFile(folder / "a", OutputMode::createNew);
  EXPECT_THROW(file->write(std::string(15, 'x')), RuntimeError);
  EXPECT_EQ(disk.read(folder / "a"), std::string(10, 'x'));

  // The record names every call the program made.
  std::vector<std::string> calls;
  for (const MemoryFileSystem::Access& access : disk.accesses()) calls.push_back(access.path);
  EXPECT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls.back(), "/disk/saves/a");
}

TEST(MemoryDisk, TellsAWatchWhatChangedInAFolder) {
  MemoryFileSystem disk;
  disk.addFolder(folder);
  EXPECT_TRUE(disk.takeChanges(folder).empty());  // the watch begins
  disk.write(folder / "SAVE001.DAT", "game");
  writeFile(disk, "x.tmp", "g", true);
  disk.renameReplacing(folder / "x.tmp", folder / "SAVE002.DAT");
  EXPECT_EQ(disk.takeChanges(folder),
            (std::vector<std::string>{"SAVE001.DAT", "x.tmp", "x.tmp", "x.tmp", "SAVE002.DAT"}));
  EXPECT_TRUE(disk.takeChanges(folder).empty());
}

// A read that refuses writers finds a file open for writing in use, as
// Windows tells it; POSIX cannot tell, and reads it; a read that takes
// writers reads it on both.
TEST(MemoryDisk, OnWindowsAFileOpenForWritingIsInUseToAReadThatRefusesWriters) {
  for (auto durability : {MemoryFileSystem::Durability::posix, MemoryFileSystem::Durability::windows}) {
    const bool windows = durability == MemoryFileSystem::Durability::windows;
    MemoryFileSystem disk(0, durability);
    disk.addFolder(folder);
    std::unique_ptr<OutputFile> game = disk.openFile(folder / "SAVE001.DAT", OutputMode::replace);
    game->write("half");
    WholeFile held = disk.readWhole(folder / "SAVE001.DAT", Writers::refused);
    EXPECT_TRUE(held.exists);
    EXPECT_EQ(held.inUse, windows);
    EXPECT_EQ(held.bytes, windows ? "" : "half");
    EXPECT_EQ(disk.readWhole(folder / "SAVE001.DAT").bytes, "half");
    game->write(" and the rest");
    game->close();
    WholeFile closed = disk.readWhole(folder / "SAVE001.DAT", Writers::refused);
    EXPECT_FALSE(closed.inUse);
    EXPECT_EQ(closed.bytes, "half and the rest");
    // A file let go without a close is free as well.
    disk.openFile(folder / "SAVE002.DAT", OutputMode::replace)->write("x");
    EXPECT_FALSE(disk.readWhole(folder / "SAVE002.DAT", Writers::refused).inUse);
  }
}

}  // namespace
}  // namespace km::test
