// The file services, each case run on the real ones in a temporary folder
// and on the in-memory ones the other tests use, so that the two answer
// alike; and the fatal-error report.
#include "runtime/files/files.h"

#include <limits>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "support/test_folder.h"

namespace km {
namespace {

using test::TestFolder;

// A Windows folder keeps names without regard to case and allows no '*' in
// them, and Windows tells a missing folder from a missing file.
#ifdef _WIN32
constexpr bool windowsFiles = true;
#else
constexpr bool windowsFiles = false;
#endif

struct Files : ::testing::TestWithParam<TestFolder::Storage> {
  TestFolder folder{GetParam()};
  FileSystem& files = folder.files();
  bool onWindowsDisk() const { return windowsFiles && GetParam() == TestFolder::Storage::disk; }
};

INSTANTIATE_TEST_SUITE_P(, Files, ::testing::Values(TestFolder::Storage::disk, TestFolder::Storage::memory),
                         [](const auto& info) {
                           return info.param == TestFolder::Storage::disk ? "OnDisk" : "InMemory";
                         });

TEST_P(Files, MissingInputReadsAsEmptyAndIsNeverCreated) {
  FileStart start = files.readFileStart(folder.path() / "SAVE007.DAT", 27301, 0);
  EXPECT_FALSE(start.exists);
  EXPECT_EQ(start.length, 0);
  ByteFile file(files.readFileStart(folder.path() / "SAVE007.DAT", 27301, 0));
  EXPECT_EQ(file.length(), 0);
  EXPECT_EQ(file.readBytes(0, 1), "");
  EXPECT_EQ(files.findFile(folder.path(), "SAVE007.DAT"), std::nullopt);
  EXPECT_TRUE(folder.snapshot().empty());
}

TEST_P(Files, FolderNamedLikeAFileIsNoFile) {
  folder.makeFolder("SAVE004.CMT");
  EXPECT_FALSE(files.readFileStart(folder.path() / "SAVE004.CMT", 200, 0).exists);
  EXPECT_EQ(files.findFile(folder.path(), "save004.cmt"), std::nullopt);
  EXPECT_EQ(files.indexFolder(folder.path()).find("SAVE004.CMT"), std::nullopt);
  EXPECT_FALSE(files.deleteFile(folder.path() / "SAVE004.CMT"));
  EXPECT_EQ(folder.snapshot().at("SAVE004.CMT"), "<not a file>");
}

TEST_P(Files, ByteReadsStopAtTheEndOfTheFile) {
  folder.write("game.dat", "0123456789abcdefghij");  // 20 bytes
  ByteFile file(files.readFileStart(folder.path() / "game.dat", 100, 0));
  EXPECT_EQ(file.length(), 20);
  EXPECT_EQ(file.readBytes(0, 1), "0");
  EXPECT_EQ(file.readBytes(10, 15), "abcdefghij");  // 10 bytes before the end
  EXPECT_EQ(file.readBytes(20, 1), "");             // at the end
  EXPECT_EQ(file.readBytes(5000, 1), "");           // beyond it
  EXPECT_EQ(file.byteAt(0), '0');
  EXPECT_EQ(file.byteAt(19), 'j');
  EXPECT_EQ(file.byteAt(20), std::nullopt);
  EXPECT_EQ(file.byteAt(-1), std::nullopt);
}

TEST_P(Files, ByteFileReadsOnlyWhatItNeedsButKnowsTheWholeLength) {
  folder.write("big.dat", std::string(40000, 'b'));
  FileStart start = files.readFileStart(folder.path() / "big.dat", 27301, 0);
  EXPECT_EQ(start.bytes.size(), 27301u);
  ByteFile file(std::move(start));
  EXPECT_EQ(file.length(), 40000);
  EXPECT_EQ(file.readBytes(27300, 1), "b");
}

// Lengths around the count asked for: the whole length is known whether the
// file ends before, at or after the bytes read.
TEST_P(Files, FileStartKnowsTheLengthAroundTheCountAskedFor) {
  struct Case {
    const char* name;
    size_t size;
    size_t bytes;
  } cases[] = {
      {"empty", 0, 0}, {"short", 199, 199}, {"exact", 200, 200}, {"longer", 201, 200}, {"long", 5000, 200}};
  for (const Case& c : cases) {
    folder.write(c.name, std::string(c.size, 'x'));
    FileStart start = files.readFileStart(folder.path() / c.name, 200, 0);
    EXPECT_TRUE(start.exists) << c.name;
    EXPECT_EQ(start.length, static_cast<long long>(c.size)) << c.name;
    EXPECT_EQ(start.bytes, std::string(c.bytes, 'x')) << c.name;
  }
}

TEST_P(Files, TextOutputEmptiesTheFileAndEndsLinesWithCrLf) {
  folder.write("frc_v7.txt", "an older, longer report");
  {
    TextOutput out(files.createFile(folder.path() / "frc_v7.txt"), "frc_v7.txt");
    out.writeLine("abc");
    out.flush();
    EXPECT_EQ(folder.read("frc_v7.txt"), "abc\r\n");
    out.writeLine(std::string("\0\xff", 2));
    out.close();
    EXPECT_THROW(out.writeLine("after the close"), RuntimeError);
  }
  EXPECT_EQ(folder.read("frc_v7.txt"), std::string("abc\r\n\0\xff\r\n", 9));
}

// The writes a TextOutput hands its file, and a failure to give on one.
struct RecordedWrites : OutputFile {
  std::vector<std::string>* writes;
  int failAt;  // the write that fails (its index), or -1
  RecordedWrites(std::vector<std::string>* writes, int failAt) : writes(writes), failAt(failAt) {}
  void write(const std::string& bytes) override {
    if (static_cast<int>(writes->size()) == failAt) {
      failAt = -1;
      raiseError(errDiskFull, atWriteFile, "frc_v7.txt: cannot write");
    }
    writes->push_back(bytes);
  }
  void empty() override {}
  void flush() override {}
  void close() override {}
};

// Lines wait and go in few large writes: a report file's in one, a long one
// in blocks of at least 64 KiB, the bytes as the lines were given. What a
// failed write held is not written again; going out of scope (a fault on its
// way) writes what waits.
TEST(TextOutput, LinesGoInFewLargeWritesWithTheirBytesUnchanged) {
  std::vector<std::string> writes;
  std::string lines;
  {
    TextOutput out(std::make_unique<RecordedWrites>(&writes, -1), "frc_v7.txt");
    for (int i = 0; i < 206; ++i) out.writeLine(" (70:65)   ---- ----  A" + std::to_string(i) + " : Tiger I");
    EXPECT_TRUE(writes.empty());
    out.close();
  }
  EXPECT_EQ(writes.size(), 1u);

  writes.clear();
  {
    TextOutput out(std::make_unique<RecordedWrites>(&writes, -1), "frc_v7.txt");
    for (int i = 0; i < 5000; ++i) {
      std::string line = std::string(i % 97, 'x') + std::to_string(i);
      out.writeLine(line);
      lines += line + "\r\n";
    }
  }  // not closed: what waits is written all the same
  std::string written;
  for (const std::string& bytes : writes) written += bytes;
  EXPECT_EQ(written, lines);
  EXPECT_LE(writes.size(), lines.size() / (64 * 1024) + 1);
  for (size_t i = 0; i + 1 < writes.size(); ++i) EXPECT_GE(writes[i].size(), 64u * 1024);

  writes.clear();
  TextOutput out(std::make_unique<RecordedWrites>(&writes, 0), "frc_v7.txt");
  out.writeLine("lost to a full disk");
  EXPECT_THROW(out.flush(), RuntimeError);
  out.writeLine("after it");
  out.close();
  EXPECT_EQ(writes, std::vector<std::string>{"after it\r\n"});
}

TEST_P(Files, ReportThatCannotBeCreatedIsAPathError) {
  try {
    files.createFile(folder.path() / "missing-folder" / "frc_v1.txt");
    FAIL() << "created a file in a missing folder";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code, onWindowsDisk() ? errPathNotFound : errFileNotFound);
    EXPECT_EQ(error.counter, atCreateFile);
    EXPECT_NE(std::string(error.what()).find("frc_v1.txt"), std::string::npos);
  }
}

TEST_P(Files, WholeFilesReplaceTheOldOnesOrNoneAtAll) {
  folder.write("frc_v7.csv", "an older, longer file");
  writeFilesWhole(files, {{folder.path() / "frc_v7.csv", "units\r\n"}, {folder.path() / "ros_v7.csv", ""}});
  std::map<std::string, std::string> written = {{"frc_v7.csv", "units\r\n"}, {"ros_v7.csv", ""}};
  EXPECT_EQ(folder.snapshot(), written);  // no temporary left beside them

  // The second cannot be created: the first is not replaced either.
  try {
    writeFilesWhole(files, {{folder.path() / "frc_v7.csv", "new"},
                            {folder.path() / "missing-folder" / "ros_v7.csv", "new"}});
    FAIL() << "wrote into a missing folder";
  } catch (const RuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find("ros_v7.csv: cannot create"), std::string::npos);
  }
  EXPECT_EQ(folder.snapshot(), written);
}

// What the text reports and the CSV files are written through: a pair is
// replaced together or not at all when one of its places is taken.
TEST_P(Files, APairIsReplacedOnlyWhenBothPlacesCanBe) {
  folder.write("frc_v7.txt", "old force report");
  folder.makeFolder("ros_v7.txt");
  EXPECT_THROW(replaceTextFiles(files, {folder.path() / "frc_v7.txt", folder.path() / "ros_v7.txt"}),
               RuntimeError);
  folder.remove("frc_v7.txt");
  EXPECT_THROW(replaceTextFiles(files, {folder.path() / "frc_v7.txt", folder.path() / "ros_v7.txt"}),
               RuntimeError);
  EXPECT_FALSE(folder.has("frc_v7.txt"));  // not left behind, empty

  folder.write("frc_v7.csv", "old units");
  folder.makeFolder("ros_v7.csv");
  try {
    writeFilesWhole(files,
                    {{folder.path() / "frc_v7.csv", "units\r\n"}, {folder.path() / "ros_v7.csv", "x"}});
    FAIL() << "replaced a folder";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code, errPathAccess);
    EXPECT_NE(std::string(error.what()).find("ros_v7.csv"), std::string::npos) << error.what();
  }
  std::map<std::string, std::string> left = {
      {"frc_v7.csv", "old units"}, {"ros_v7.csv", "<not a file>"}, {"ros_v7.txt", "<not a file>"}};
  EXPECT_EQ(folder.snapshot(), left);  // and no temporary file

  // Both places free: both files written, the old one emptied first.
  folder.write("frc_v8.txt", "an old force report, longer than the new one");
  std::vector<TextOutput> outputs =
      replaceTextFiles(files, {folder.path() / "frc_v8.txt", folder.path() / "ros_v8.txt"});
  outputs[0].writeLine("force");
  outputs[1].writeLine("roster");
  outputs.clear();
  EXPECT_EQ(folder.read("frc_v8.txt"), "force\r\n");
  EXPECT_EQ(folder.read("ros_v8.txt"), "roster\r\n");
}

// A document named in any script (--output) is written whole like any other.
TEST_P(Files, WholeFileNamedInAnyScript) {
  const std::filesystem::path path = folder.path() / pathFromUtf8("Kampagne Caf\xc3\xa9 \xe6\x88\xa6.json");
  writeFilesWhole(files, {{path, "{}"}});
  EXPECT_EQ(files.readFileStart(path, 10, 0).bytes, "{}");
  // No temporary beside it.
  if (GetParam() == TestFolder::Storage::disk)
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
  else
    EXPECT_EQ(folder.memory().entries(folder.path()).size(), 1u);
}

TEST_P(Files, DeleteRemovesOneFileByItsExactName) {
  if (onWindowsDisk()) GTEST_SKIP() << "no '*' in a Windows name";
  folder.write("SAVE001.CMT", "");
  folder.write("SAVE0*.CMT", "");
  EXPECT_TRUE(files.deleteFile(folder.path() / "SAVE0*.CMT"));  // no patterns: just that name
  EXPECT_TRUE(folder.has("SAVE001.CMT"));
  EXPECT_FALSE(files.deleteFile(folder.path() / "SAVE0*.CMT"));
}

// Names asked with lower-case letters in them are the ones where the exact
// match decides: an upper-case name is the first in byte order of its
// variants anyway.
TEST_P(Files, FolderIndexMatchesWithoutRegardToCaseExactCaseFirst) {
  if (onWindowsDisk()) GTEST_SKIP() << "a Windows folder holds one name of each spelling";
  for (const char* name : {"SAVE008.CMT", "Save008.Cmt", "save008.cmt", "save007.cmt", "Save007.cmt"})
    folder.write(name, "x");
  FolderIndex index = files.indexFolder(folder.path());
  struct Case {
    const char* asked;
    std::optional<std::string> found;
  } cases[] = {
      {"save008.cmt", "save008.cmt"},  // both other variants come first in byte order
      {"Save008.Cmt", "Save008.Cmt"}, {"SAVE008.CMT", "SAVE008.CMT"},
      {"SAVE007.CMT", "Save007.cmt"},  // no exact match: the first in byte order
      {"SAVE009.CMT", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(index.find(c.asked), c.found) << c.asked;
    EXPECT_EQ(files.findFile(folder.path(), c.asked), c.found) << c.asked;
  }
}

TEST_P(Files, FolderIndexOfOneEndingHoldsOnlyThoseNames) {
  for (const char* name : {"SAVE001.CMT", "save002.cmt", "SAVE001.DAT", "CMT", "notes.txt"})
    folder.write(name, "x");
  FolderIndex index = files.indexFolder(folder.path(), ".CMT");
  EXPECT_EQ(index.countEndingWith(".CMT"), 2u);
  EXPECT_EQ(index.find("SAVE001.CMT"), "SAVE001.CMT");
  EXPECT_EQ(index.find("SAVE002.CMT"), "save002.cmt");
  for (const char* other : {"SAVE001.DAT", "CMT", "notes.txt"})
    EXPECT_EQ(index.find(other), std::nullopt) << other;
}

TEST_P(Files, AListingNamesEachEntryAndWhatItIsInOneGo) {
  folder.write("SAVE001.DAT", "game");
  folder.write("notes.txt", "");
  folder.makeFolder("kestrelmark-journal");
  std::optional<std::vector<FolderEntry>> entries = files.list(folder.path());
  ASSERT_TRUE(entries);
  std::map<std::string, FileKind> kinds;
  for (const FolderEntry& entry : *entries) {
    kinds[entry.name] = entry.kind;
    EXPECT_FALSE(entry.link) << entry.name;
  }
  EXPECT_EQ(kinds, (std::map<std::string, FileKind>{{"SAVE001.DAT", FileKind::regular},
                                                    {"kestrelmark-journal", FileKind::folder},
                                                    {"notes.txt", FileKind::regular}}));
  EXPECT_EQ(files.subfolders(folder.path()), std::vector<std::string>{"kestrelmark-journal"});
  EXPECT_EQ(files.list(folder.path() / "none"), std::nullopt);  // no folder: no entries, no error
  EXPECT_TRUE(files.subfolders(folder.path() / "none").empty());
  EXPECT_EQ(files.stat(folder.path() / "SAVE001.DAT").kind, FileKind::regular);
  EXPECT_EQ(files.stat(folder.path() / "SAVE001.DAT").stamp.size, 4);
  EXPECT_EQ(files.stat(folder.path() / "kestrelmark-journal").kind, FileKind::folder);
  EXPECT_EQ(files.stat(folder.path() / "none").kind, FileKind::missing);
  EXPECT_EQ(files.stat(folder.path() / "SAVE001.DAT" / "below").kind, FileKind::missing);
}

// What the journal is made of: folders made only where their parent is,
// files and folders given names no other has.
TEST_P(Files, NewNamesNeverTakeAnothersPlace) {
  EXPECT_TRUE(files.makeFolder(folder.path() / "journal"));
  EXPECT_FALSE(files.makeFolder(folder.path() / "journal"));
  try {
    files.makeFolder(folder.path() / "none" / "journal");
    FAIL() << "made a folder's parent";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code, errPathNotFound);
    EXPECT_EQ(std::string(error.what()), utf8OfPath(folder.path() / "none") + ": no such folder");
  }
  files.writeFlushed(folder.path() / "journal" / "a", "first");
  EXPECT_THROW(files.writeFlushed(folder.path() / "journal" / "a", "second"), RuntimeError);
  EXPECT_EQ(folder.read("journal/a"), "first");
  files.writeFlushed(folder.path() / "journal" / "b", "other");
  EXPECT_FALSE(files.renameNoReplace(folder.path() / "journal" / "b", folder.path() / "journal" / "a"));
  EXPECT_TRUE(files.renameNoReplace(folder.path() / "journal", folder.path() / "kept"));
  EXPECT_EQ(folder.read("kept/a"), "first");
  EXPECT_EQ(folder.read("kept/b"), "other");
  files.renameReplacing(folder.path() / "kept" / "b", folder.path() / "kept" / "a");
  EXPECT_EQ(folder.read("kept/a"), "other");
  files.flushFolder(folder.path() / "kept");
  files.removeOwnFolder(folder.path() / "kept");
  EXPECT_TRUE(folder.snapshot().empty());
}

TEST(FolderIndex, UnlistedFolderAnswersEveryNameAsItself) {
  EXPECT_EQ(FolderIndex::unlisted().find("save001.cmt"), "save001.cmt");
  EXPECT_EQ(FolderIndex(std::vector<std::string>{}).find("save001.cmt"), std::nullopt);
}

// What the catalogue counts on to stop looking: each name find can answer
// once, spellings of one name together.
TEST(FolderIndex, CountsTheNamesEndingInASuffixLetterCaseAside) {
  FolderIndex index({"SAVE001.CMT", "save001.cmt", "Save002.Cmt", "SAVE001.DAT", "CMT", "notes.cmt"});
  EXPECT_EQ(index.countEndingWith(".CMT"), 3u);
  EXPECT_EQ(index.countEndingWith(".dat"), 1u);
  EXPECT_EQ(index.countEndingWith(".TXT"), 0u);
  EXPECT_EQ(FolderIndex(std::vector<std::string>{}).countEndingWith(".CMT"), 0u);
  EXPECT_EQ(FolderIndex::unlisted().countEndingWith(".CMT"), std::numeric_limits<size_t>::max());
}

}  // namespace
}  // namespace km
