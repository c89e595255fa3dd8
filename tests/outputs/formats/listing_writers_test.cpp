// The listing's lines: how titles come out in and outside a UTF-8 locale.
#include "outputs/formats/listing_writers.h"

#include <gtest/gtest.h>

namespace km::test {
namespace {

TEST(ListingWriters, TitleBytesAsTheScreenShowsThem) {
  struct Case {
    std::string title;
    std::string utf8;
    std::string ascii;
  } cases[] = {
      {"Plain ASCII ~!", "Plain ASCII ~!", "Plain ASCII ~!"},
      {"Caf\x82 \x93", "Caf\xc3\xa9 \xc3\xb4", "Cafe o"},
      {"\xdb\xc4\xb3", "\xe2\x96\x88\xe2\x94\x80\xe2\x94\x82", "#-|"},
      // Control bytes never reach the output: a TAB or a line end would
      // break the line apart, an ESC start a terminal sequence.
      {"a\tb\nc\x1b[2Jd\x7f", "a\xe2\x97\213b\xe2\x97\231c\xe2\x86\x90[2Jd\xe2\x8c\x82", "aob#c<[2Jd^"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(listingTitle(c.title, true), c.utf8);
    EXPECT_EQ(listingTitle(c.title, false), c.ascii);
    for (char ch : listingTitle(c.title, false)) {
      EXPECT_GE(static_cast<unsigned char>(ch), 32);
      EXPECT_LT(static_cast<unsigned char>(ch), 127);
    }
  }
}

}  // namespace
}  // namespace km::test
