// Number forms and the byte-text operations with their edge rules.
//
// Texts are byte strings (any byte, NUL included) of at most 32767 bytes;
// positions count from 1. Errors are fatal run-time errors 5, 6 and 15.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace km {

constexpr int maxTextLength = 32767;

// " 7", " 0", "-12": a sign position (blank or "-") and the digits.
std::string numberText(long long value);
// numberText plus one trailing blank: what the console writes for a number.
std::string printForm(long long value);
// The bare digits of a non-negative number: numberText without its sign position.
std::string digitsOf(long long value);
// Rounds to the nearest whole number, halves to even; outside -32768..32767
// (or not finite) is error 6.
int toWholeNumber(double value);

// The pieces one after another, made in one allocation: a report line of a
// dozen pieces would otherwise grow (and copy) several times.
std::string joinTexts(std::initializer_list<std::string_view> pieces);
std::string concatText(const std::string& a, const std::string& b);
bool textEquals(const std::string& a, const std::string& b);
std::string midText(const std::string& t, int start, int count);
std::string rightText(const std::string& t, int count);
std::string blanks(int count);
std::string charText(int code);
int firstCode(const std::string& t);
int textLength(const std::string& t);

}  // namespace km
