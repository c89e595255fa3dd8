// The PC character set (code page 437) for terminals and output files: its
// glyphs in UTF-8, PC bytes as a terminal's text shows them (UTF-8, or the
// ASCII look-alikes where the locale cannot show the glyphs, so that no byte
// vanishes), and the byte a typed character gives.
#pragma once

#include <string>

#include "runtime/text/cp437_glyphs.h"  // the glyph table and its look-alikes

namespace km {

// The byte a PC key press gives for a typed character: the code page 437
// byte 0x80..0xFE showing codePoint, or 0 when there is none. The glyphs of
// the control codes (U+266A for 13, U+2190 for 27, ...) are left out: typing
// one must not act as Enter, Esc or the break key.
unsigned char cp437KeyByteOf(char32_t codePoint);

// The UTF-8 bytes of cp437CodePoint(byte).
std::string cp437Utf8(unsigned char byte);

// A text of PC bytes in UTF-8 for output that leaves the screen (listings,
// data files): printable ASCII as it is, every other byte as its glyph,
// except 255, which becomes U+00A0 (its meaning, a no-break space) so that no
// two bytes 1..255 give the same text.
std::string cp437TextUtf8(const std::string& bytes);

// PC bytes as a terminal's text shows them, one column each: with utf8 as
// cp437TextUtf8 gives them, without as their ASCII look-alikes. Either way
// no control byte reaches the terminal.
std::string cp437TextShown(const std::string& bytes, bool utf8);
// The same, blank-filled to at least `columns` columns.
std::string cp437TextShownPadded(const std::string& bytes, int columns, bool utf8);

// The UTF-8 bytes of one code point.
std::string utf8Of(char32_t codePoint);

}  // namespace km
