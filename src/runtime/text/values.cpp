// Number forms and byte-text operations.
#include "runtime/text/values.h"

#include <cmath>

#include "runtime/errors/runtime_error.h"

namespace km {

namespace {

// To the nearest whole number, halves to even, as the default rounding mode
// does. Not std::nearbyint: that is the program's only call into the maths
// library, a shared library that every start would load for it. A magnitude
// below 2^52 plus 2^52 has no bits left for a fraction, so the addition
// itself rounds.
double roundHalfToEven(double value) {
  constexpr double noFractionBits = 4503599627370496.0;  // 2^52
  double magnitude = std::fabs(value);
  if (!(magnitude < noFractionBits)) return value;  // whole already
  double rounded = (magnitude + noFractionBits) - noFractionBits;
  return std::copysign(rounded, value);
}

}  // namespace

std::string numberText(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits;
}

std::string printForm(long long value) { return numberText(value) + " "; }

std::string digitsOf(long long value) { return numberText(value).substr(1); }

int toWholeNumber(double value) {
  if (!std::isfinite(value)) raiseError(errOverflow, atWholeNumber, "a number that is not finite");
  double rounded = roundHalfToEven(value);
  if (rounded < -32768.0 || rounded > 32767.0)
    raiseError(errOverflow, atWholeNumber, "a number outside -32768..32767");
  return static_cast<int>(rounded);  // -0.0 becomes 0
}

std::string joinTexts(std::initializer_list<std::string_view> pieces) {
  size_t length = 0;
  for (std::string_view piece : pieces) length += piece.size();
  std::string joined;
  joined.reserve(length);
  for (std::string_view piece : pieces) joined += piece;
  return joined;
}

std::string concatText(const std::string& a, const std::string& b) {
  if (a.size() + b.size() > static_cast<size_t>(maxTextLength))
    raiseError(errStringTooLong, atConcatText, "a text longer than 32767 bytes");
  return a + b;
}

bool textEquals(const std::string& a, const std::string& b) { return a == b; }

std::string midText(const std::string& t, int start, int count) {
  if (start < 1 || count < 0)
    raiseError(errIllegalFunctionCall, atMidText, "a text position below 1 or a negative count");
  if (static_cast<size_t>(start) > t.size()) return {};
  return t.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

std::string rightText(const std::string& t, int count) {
  if (count < 0) raiseError(errIllegalFunctionCall, atRightText, "a negative count");
  size_t n = static_cast<size_t>(count);
  return n >= t.size() ? t : t.substr(t.size() - n);
}

std::string blanks(int count) {
  if (count < 0) raiseError(errIllegalFunctionCall, atBlanks, "a negative count of blanks");
  return std::string(static_cast<size_t>(count), ' ');
}

std::string charText(int code) {
  if (code < 0 || code > 255)
    raiseError(errIllegalFunctionCall, atCharText, "a character code outside 0..255");
  return std::string(1, static_cast<char>(code));
}

int firstCode(const std::string& t) {
  if (t.empty()) raiseError(errIllegalFunctionCall, atFirstCode, "the code of an empty text");
  return static_cast<unsigned char>(t[0]);
}

int textLength(const std::string& t) { return static_cast<int>(t.size()); }

}  // namespace km
