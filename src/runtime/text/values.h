// Number forms and the byte-text operations with their edge rules.
//
// Texts are byte strings (any byte, NUL included). A negative count of
// blanks is fatal run-time error 5.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace km {

// " 7", " 0", "-12": a sign position (blank or "-") and the digits.
std::string numberText(long long value);
// numberText plus one trailing blank: what the console writes for a number.
std::string printForm(long long value);
// The bare digits of a non-negative number: numberText without its sign position.
std::string digitsOf(long long value);

// A change as a difference is written: "+6", "0", "-3".
std::string signedNumber(long long value);

// The pieces one after another, made in one allocation: a report line of a
// dozen pieces would otherwise grow (and copy) several times.
std::string joinTexts(std::initializer_list<std::string_view> pieces);
std::string blanks(int count);
int textLength(const std::string& t);

}  // namespace km
