// The PC character set (code page 437) as text: the glyph each byte 0..255
// shows, and a plain ASCII look-alike of it for output whose locale cannot
// show those glyphs. The look-alike is the one rule for any text beyond
// ASCII where the output is not UTF-8: the screen, the listings and the
// messages all give the same character for it.
#pragma once

#include <string>
#include <string_view>

namespace km {

// The Unicode code point of the glyph for byte. Bytes 0 and 255 look empty on
// a PC and come back as a blank (U+0020); 1..31 are the PC's control glyphs
// (U+263A, U+263B, U+2665, ...) and 127 is U+2302.
char32_t cp437CodePoint(unsigned char byte);

// A printable ASCII character resembling the glyph ('#' for a full block,
// '-' and '|' for single lines, '+' for corners, 'e' for an e with accent).
// Bytes 0, 32 and 255 give a blank; every other byte gives a visible mark.
char cp437Ascii(unsigned char byte);

// The ASCII look-alike of any character: ASCII itself as it is, a glyph of
// the PC's set as cp437Ascii gives it (U+00F4 'o', U+2500 '-'), U+00A0 a
// blank, and every other character '?'.
char asciiLookAlike(char32_t codePoint);

// UTF-8 text with each character beyond ASCII as its look-alike, and each
// byte that is no part of a well-formed UTF-8 character as '?': one byte a
// character. ASCII bytes, control bytes included, stay as they are.
std::string asciiLookAlikes(std::string_view utf8);

}  // namespace km
