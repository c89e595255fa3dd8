// The width of the code page 437 glyphs on POSIX terminals (wcwidth).
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "runtime/screen/cp437.h"

namespace km {
namespace {

// A glyph two columns wide (or zero) would shift the rest of its row.
TEST(Cp437, EveryGlyphIsOneColumnWide) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp437CodePoint(static_cast<unsigned char>(byte)))), 1)
        << "byte " << byte;
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace km
