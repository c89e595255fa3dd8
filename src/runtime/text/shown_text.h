// Text from outside (a command-line argument, a folder name) made safe to
// show in a message on a terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace km {

// text with every byte that could steer a terminal written as \xNN: the
// control bytes (0x00 to 0x1F, 0x7F), the C1 controls U+0080 to U+009F
// (each of their two bytes), and every byte that is not part of a
// well-formed UTF-8 character. Printable ASCII and other UTF-8 characters
// stay as they are, so names in any script read as typed.
std::string shownText(std::string_view text);

// What shows a character takes the place of one shownText would escape.
enum class UnsafeShown { escaped, questionMark };

// text as a terminal's columns show it, one element a column: each
// character shownText keeps, and, for each it would escape, its \xNN
// escapes one character a column (escaped) or one '?' (questionMark).
// Without utf8, every character beyond ASCII is its ASCII look-alike
// (asciiLookAlike: 'o' for U+00F4, '?' where there is none).
std::vector<std::string> shownColumns(std::string_view text, bool utf8, UnsafeShown unsafe);

}  // namespace km
