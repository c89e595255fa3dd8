// The PC character set (code page 437) for terminals: which glyph each byte
// 0..255 shows as, in Unicode and in UTF-8, and a plain ASCII look-alike for
// terminals whose locale cannot show those glyphs, so that no byte vanishes.
#pragma once

#include <string>

namespace km {

// The Unicode code point of the glyph for byte. Bytes 0 and 255 look empty on
// a PC and come back as a blank (U+0020); 1..31 are the PC's control glyphs
// (U+263A, U+263B, U+2665, ...) and 127 is U+2302.
char32_t cp437CodePoint(unsigned char byte);

// A printable ASCII character resembling the glyph ('#' for a full block,
// '-' and '|' for single lines, '+' for corners, 'e' for an e with accent).
// Bytes 0, 32 and 255 give a blank; every other byte gives a visible mark.
char cp437Ascii(unsigned char byte);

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
