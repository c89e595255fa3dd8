// A batch command's document on stdout or in the --output file: the file
// gets stdout's very bytes, and whatever fails, an old file of its name
// stays whole and no temporary file is left.
#include "shell/document_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <sstream>

#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "support/memory_file_system.h"

namespace km::test {
namespace {

const std::filesystem::path folder = "/games";
const std::filesystem::path output = folder / "slots.json";

struct Written {
  int status;
  std::string out;
  std::string err;
};

Written writeWith(MemoryFileSystem& files, const std::optional<std::filesystem::path>& to,
                  const DocumentWriter& write) {
  std::ostringstream out, err;
  int status = writeDocument(files, to, out, err, write);
  return {status, out.str(), err.str()};
}

// The document of a command: a line, and then enough to pass the buffer.
const std::string document = "{\"slots\": [\n" + std::string(200000, 'x') + "\n]}\n";

DocumentWriter writing(const std::string& bytes, int status = 0) {
  return [=](std::ostream& out) {
    out << bytes.substr(0, 12);
    out.write(bytes.data() + 12, static_cast<std::streamsize>(bytes.size() - 12));
    return status;
  };
}

// Every file of the folder by name (no temporary among them).
std::map<std::string, std::string> filesIn(const MemoryFileSystem& files) {
  std::map<std::string, std::string> found;
  for (const auto& [name, bytes] : files.entries(folder)) found[name] = bytes.value_or("<folder>");
  return found;
}

TEST(DocumentOutput, TheFileGetsTheBytesStdoutWouldGet) {
  MemoryFileSystem files;
  files.addFolder(folder);
  Written toStdout = writeWith(files, std::nullopt, writing(document));
  EXPECT_EQ(toStdout.status, 0);
  EXPECT_EQ(toStdout.out, document);

  files.write(output, "an older, longer document than this one");
  Written toFile = writeWith(files, output, writing(document));
  EXPECT_EQ(toFile.status, 0);
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(toFile.err, "");
  EXPECT_EQ(filesIn(files), (std::map<std::string, std::string>{{"slots.json", document}}));

  // One slot that could not be read: the rest of the document is still put in place.
  Written slotFailed = writeWith(files, output, writing("{\"slots\": []}\n", 1));
  EXPECT_EQ(slotFailed.status, 1);
  EXPECT_EQ(files.read(output), "{\"slots\": []}\n");

  // An empty listing is a document too.
  EXPECT_EQ(writeWith(files, output, [](std::ostream&) { return 0; }).status, 0);
  EXPECT_EQ(files.read(output), "");
}

TEST(DocumentOutput, WhateverFailsTheOldFileStaysWhole) {
  const std::string old = "the document of yesterday";
  using Writer = std::function<DocumentWriter(MemoryFileSystem&)>;
  struct Case {
    const char* what;
    Writer writer;
    int status;
    std::string err;
  } cases[] = {
      {"the file cannot be renamed into place",
       [](MemoryFileSystem& files) {
         files.failNext(MemoryFileSystem::Operation::rename, "slots.json", Fault::accessDenied);
         return writing(document);
       },
       1, "kestrelmark: " + utf8OfPath(output) + ": cannot put in place: Permission denied\n"},
      {"a write fails (a full disk)",
       [](MemoryFileSystem& files) -> DocumentWriter {
         return [&files](std::ostream& out) {
           for (const auto& entry : files.entries(folder))
             if (entry.first.ends_with(".tmp"))
               files.failNext(MemoryFileSystem::Operation::write, entry.first, Fault::noSpace);
           out << document;
           return 0;
         };
       },
       1, "kestrelmark: " + utf8OfPath(output) + ": cannot write: No space left on device\n"},
      {"the command fails before its document (a catalogue that cannot be read)",
       [](MemoryFileSystem&) -> DocumentWriter { return [](std::ostream&) { return 1; }; }, 1, ""},
      {"the document reports nothing (only empty slots named)",
       [](MemoryFileSystem&) -> DocumentWriter {
         return [](std::ostream& out) {
           out << "{\"slots\": []}\n";
           return DocumentEnd(1, true);
         };
       },
       1, ""},
      {"the command stops on a run-time error",
       [](MemoryFileSystem&) -> DocumentWriter {
         return [](std::ostream& out) -> int {
           out << "{\"slots\": [";
           raiseError(errDiskFull, atWriteFile, "SAVE001.DAT: cannot read: injected failure");
         };
       },
       1, "kestrelmark: SAVE001.DAT: cannot read: injected failure\n"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.write(output, old);
    Written written = writeWith(files, output, c.writer(files));
    EXPECT_EQ(written.status, c.status) << c.what;
    EXPECT_EQ(written.err, c.err) << c.what;
    EXPECT_EQ(filesIn(files), (std::map<std::string, std::string>{{"slots.json", old}})) << c.what;
  }

  MemoryFileSystem files;
  const std::filesystem::path nowhere = std::filesystem::path("/nowhere") / "slots.json";
  Written missingFolder = writeWith(files, nowhere, writing(document));
  EXPECT_EQ(missingFolder.status, 1);
  EXPECT_EQ(missingFolder.err,
            "kestrelmark: " + utf8OfPath(nowhere) + ": cannot create: No such file or directory\n");

  files.addFolder(output);
  Written ontoFolder = writeWith(files, output, writing(document));
  EXPECT_EQ(ontoFolder.status, 1);
  EXPECT_EQ(ontoFolder.err, "kestrelmark: " + utf8OfPath(output) + ": cannot create: it is a directory\n");
  EXPECT_TRUE(files.entries(output).empty());
}

// The standard output that cannot take the document: no success.
TEST(DocumentOutput, StdoutThatFailsIsStatusOne) {
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(checkedStandardOutput(out, err, 0), 1);
  EXPECT_EQ(err.str(), "kestrelmark: cannot write to the standard output\n");
  EXPECT_EQ(checkedStandardOutput(out, err, 2), 2);
}

}  // namespace
}  // namespace km::test
