// Number forms and text operations, including the edges that are errors.
#include "runtime/text/values.h"

#include <gtest/gtest.h>

#include <cmath>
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
  } cases[] = {{0, " 0", " 0 "}, {7, " 7", " 7 "}, {100, " 100", " 100 "},
               {255, " 255", " 255 "}, {-1, "-1", "-1 "}, {-12, "-12", "-12 "}, {42, " 42", " 42 "}};
  for (const Case& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text) << c.value;
    EXPECT_EQ(printForm(c.value), c.print) << c.value;
  }
  EXPECT_EQ(digitsOf(7), "7");
  EXPECT_EQ(digitsOf(0), "0");
  EXPECT_EQ(digitsOf(200), "200");
}

TEST(NumberForms, WholeNumbersRoundHalfToEvenWithinSixteenBits) {
  struct Case {
    double value;
    int whole;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {-0.5, 0}, {0.5, 0}, {0.49, 0},
               {1.51, 2}, {0.49999999999999994, 0}, {32767.0, 32767}, {-32768.0, -32768},
               {32767.4, 32767}, {-32768.5, -32768}, {16383.5, 16384}};
  for (const Case& c : cases) EXPECT_EQ(toWholeNumber(c.value), c.whole) << c.value;
  EXPECT_EQ(errorOf([] { toWholeNumber(32768.0); }), errOverflow);
  EXPECT_EQ(errorOf([] { toWholeNumber(-32769.0); }), errOverflow);
  EXPECT_EQ(errorOf([] { toWholeNumber(32767.5); }), errOverflow);  // rounds to 32768
  EXPECT_EQ(errorOf([] { toWholeNumber(-32768.5000001); }), errOverflow);
  EXPECT_EQ(errorOf([] { toWholeNumber(4503599627370497.0); }), errOverflow);  // past 2^52
  EXPECT_EQ(errorOf([] { toWholeNumber(std::nan("")); }), errOverflow);
}

TEST(TextOperations, EdgesThatAreNotErrors) {
  EXPECT_EQ(midText("12", 2, 1), "2");
  EXPECT_EQ(midText("12", 3, 1), "");
  EXPECT_EQ(midText("12", 1, 0), "");
  EXPECT_EQ(midText("hello", 2, 99), "ello");
  EXPECT_EQ(rightText("abc", 5), "abc");
  EXPECT_EQ(rightText("abc", 2), "bc");
  EXPECT_EQ(rightText("abc", 0), "");
  EXPECT_EQ(blanks(0), "");
  EXPECT_EQ(blanks(3), "   ");
  EXPECT_EQ(charText(0), std::string(1, '\0'));
  EXPECT_EQ(firstCode(std::string(1, static_cast<char>(200))), 200);
  EXPECT_FALSE(textEquals("Q", "q"));
  EXPECT_TRUE(textEquals("", ""));
  EXPECT_FALSE(textEquals("a", "a "));
  EXPECT_EQ(textLength(std::string("a\0b", 3)), 3);
  EXPECT_EQ(concatText(std::string(32766, 'x'), "y").size(), 32767u);
  EXPECT_EQ(joinTexts({}), "");
  EXPECT_EQ(joinTexts({"a", "", std::string("b\0c", 3), "d"}), std::string("ab\0cd", 5));
}

TEST(TextOperations, BadArgumentsAreFatal) {
  EXPECT_EQ(errorOf([] { midText("12", 0, 1); }), errIllegalFunctionCall);
  EXPECT_EQ(errorOf([] { midText("12", 1, -1); }), errIllegalFunctionCall);
  EXPECT_EQ(errorOf([] { rightText("12", -1); }), errIllegalFunctionCall);
  EXPECT_EQ(errorOf([] { blanks(-1); }), errIllegalFunctionCall);
  EXPECT_EQ(errorOf([] { charText(256); }), errIllegalFunctionCall);
  EXPECT_EQ(errorOf([] { charText(-1); }), errIllegalFunctionCall);
  EXPECT_EQ(errorOf([] { firstCode(""); }), errIllegalFunctionCall);
  EXPECT_EQ(errorOf([] { concatText(std::string(32767, 'x'), "y"); }), errStringTooLong);
}

}  // namespace
}  // namespace km
