// The standard streams' C++ face: text reaches the FILE in the order it was
// written, mixed with the FILE's own writes; numbers are formatted as by any
// ostream; a FILE that cannot take the text fails the stream.
#include "runtime/files/stdio_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace km {
namespace {

std::string contentsOf(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(StdioStream, WritesThroughTheFileInOrder) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    StdioStream stream(file);
    stream << "slot " << 7 << ':';
    std::fputs(" C text ", file);
    stream << std::string(5000, 'x') << '\n';
    EXPECT_TRUE(stream.flush());
  }
  EXPECT_EQ(contentsOf(file), "slot 7: C text " + std::string(5000, 'x') + "\n");
  std::fclose(file);
}

TEST(StdioStream, AFileThatCannotTakeTheTextFailsTheStream) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  StdioStream stream(full);
  stream << "a listing\n";
  stream.flush();
  EXPECT_TRUE(stream.bad());
  EXPECT_EQ(static_cast<StdioBuffer*>(stream.rdbuf())->failure(), ENOSPC);  // for the message
  std::fclose(full);
}

}  // namespace
}  // namespace km
