// Key texts as readKeyNoWait yields them: one character, or NUL followed by
// the PC keyboard scan code.
#pragma once

#include <string>

namespace km::keys {

inline std::string extended(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

inline const std::string enter = "\r";
inline const std::string escape = "\x1b";
inline const std::string backspace = "\b";
inline const std::string tab = "\t";
inline const std::string f1 = extended(59);
inline const std::string home = extended(71);
inline const std::string up = extended(72);
inline const std::string pageUp = extended(73);
inline const std::string left = extended(75);
inline const std::string right = extended(77);
inline const std::string end = extended(79);
inline const std::string down = extended(80);
inline const std::string pageDown = extended(81);
inline const std::string insert = extended(82);
inline const std::string del = extended(83);

// F1..F10 are scan codes 59..68; F11 and F12 are 133 and 134.
inline std::string function(int n) { return extended(n <= 10 ? 58 + n : 122 + n); }

}  // namespace km::keys
