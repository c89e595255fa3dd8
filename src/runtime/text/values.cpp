// Number forms and byte-text operations.
#include "runtime/text/values.h"

#include "runtime/errors/runtime_error.h"

namespace km {

std::string numberText(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits;
}

std::string printForm(long long value) { return numberText(value) + " "; }

std::string digitsOf(long long value) { return numberText(value).substr(1); }

std::string signedNumber(long long value) {
  std::string digits = std::to_string(value);
  return value > 0 ? joinTexts({"+", digits}) : digits;
}

std::string joinTexts(std::initializer_list<std::string_view> pieces) {
  size_t length = 0;
  for (std::string_view piece : pieces) length += piece.size();
  std::string joined;
  joined.reserve(length);
  for (std::string_view piece : pieces) joined += piece;
  return joined;
}

std::string blanks(int count) {
  if (count < 0) raiseError(errIllegalFunctionCall, atBlanks, "a negative count of blanks");
  return std::string(static_cast<size_t>(count), ' ');
}

int textLength(const std::string& t) { return static_cast<int>(t.size()); }

}  // namespace km
