// Number forms and text operations, including the edges that are errors.
#include "runtime/text/values.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/errors/runtime_error.h"

namespace km {
namespace {

int errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.code;
  }
  return 0;
}

TEST(NumberForms, SignPositionDigitsAndTrailingBlank) {
  struct Case {
    long long value;
    const char* text;
    const char* print;
  } cases[] = {{0, " 0", " 0 "},  {7, " 7", " 7 "},     {100, " 100", " 100 "}, {255, " 255", " 255 "},
               {-1, "-1", "-1 "}, {-12, "-12", "-12 "}, {42, " 42", " 42 "}};
  for (const Case& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text) << c.value;
    EXPECT_EQ(printForm(c.value), c.print) << c.value;
  }
  EXPECT_EQ(digitsOf(7), "7");
  EXPECT_EQ(digitsOf(0), "0");
  EXPECT_EQ(digitsOf(200), "200");
  // A difference: a plus only before a gain.
  EXPECT_EQ(signedNumber(6), "+6");
  EXPECT_EQ(signedNumber(0), "0");
  EXPECT_EQ(signedNumber(-3), "-3");
}

TEST(TextOperations, EdgesThatAreNotErrors) {
  EXPECT_EQ(blanks(0), "");
  EXPECT_EQ(blanks(3), "   ");
  EXPECT_EQ(textLength(std::string("a\0b", 3)), 3);
  EXPECT_EQ(joinTexts({}), "");
  EXPECT_EQ(joinTexts({"a", "", std::string("b\0c", 3), "d"}), std::string("ab\0cd", 5));
}

TEST(TextOperations, BadArgumentsAreFatal) {
  EXPECT_EQ(errorOf([] { blanks(-1); }), errIllegalFunctionCall);
}

}  // namespace
}  // namespace km
