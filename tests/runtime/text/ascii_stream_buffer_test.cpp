// UTF-8 passed on as ASCII look-alikes, however it is written in pieces.
#include "runtime/text/ascii_stream_buffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace km {
namespace {

TEST(AsciiStreamBuffer, ACharacterWrittenInPiecesComesOutOnce) {
  std::ostringstream target;
  {
    AsciiStreamBuffer buffer(*target.rdbuf());
    std::ostream out(&buffer);
    out << "Saint-L\xc3";
    EXPECT_EQ(target.str(), "Saint-L");  // the lead byte waits for the rest
    out << "\xb4, Caf" << '\xc3' << '\xa9' << "\n" << std::flush;
    EXPECT_EQ(target.str(), "Saint-Lo, Cafe\n");
    out << "cut \xe6\x88";
  }
  EXPECT_EQ(target.str(), "Saint-Lo, Cafe\ncut ??");  // what never ended, at the end
}

}  // namespace
}  // namespace km
