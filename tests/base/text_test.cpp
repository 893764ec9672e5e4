// Text utilities: upper-casing, the number syntax and formatting.
#include "base/text.h"

#include <gtest/gtest.h>

namespace zyk::text {
namespace {

// A 100-character input comes back 80 characters long: UpperCase cuts its result at 80 characters,
// and Spaces below is capped the same way.
TEST(TextTest, UpperCaseUsesTheNationalTable) {
  EXPECT_EQ(UpperCase("e1m1"), "E1M1");
  EXPECT_EQ(UpperCase("\x81"), "\x9A");  // u with diaeresis
  EXPECT_EQ(UpperCase("\x87"), "\x87");  // c with cedilla has no capital
  EXPECT_EQ(UpperCase(std::string(100, 'a')).size(), 80u);
}

TEST(TextTest, SpacesAndRightJustify) {
  EXPECT_EQ(Spaces(0), "");
  EXPECT_EQ(Spaces(100).size(), 80u);
  EXPECT_EQ(RightJustify("512", 7), "    512");
  // A text longer than the width comes back whole rather than cut to 7.
  EXPECT_EQ(RightJustify("12345678", 7), "12345678");
  EXPECT_EQ(NumberText(-42), "-42");
}

struct NumberCase {
  const char* text;
  bool isNumber;
  std::int32_t value;  // NumberValue
};

TEST(TextTest, NumberSyntax) {
  // NumberValue keeps whatever leading number it read even where IsNumber rejects the text. "12x"
  // still gives 12, and "2147483648" gives 214748364 because the digit that would overflow is
  // dropped. "$FFFFFFFF" wraps to -1, while "$100000000" stops at 0x10000000. Leading spaces and a
  // sign are accepted, but a trailing space is not.
  const NumberCase cases[] = {
      {"12", true, 12},
      {"  12", true, 12},
      {"+12", true, 12},
      {"-12", true, -12},
      {"$1F", true, 31},
      {"$ff", true, 255},
      {"$FFFFFFFF", true, -1},
      {"$10", true, 16},
      {"", false, 0},
      {"-", false, 0},
      {"12 ", false, 12},
      {"1x", false, 1},
      {"x", false, 0},
      {"12x", false, 12},
      {"2147483648", false, 214748364},
      {"2147483647", true, 2147483647},
      {"-2147483647", true, -2147483647},
      {"$100000000", false, 0x10000000},
      {"$", false, 0},
      {"+", false, 0},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(IsNumber(c.text), c.isNumber) << c.text;
    EXPECT_EQ(NumberValue(c.text), c.value) << c.text;
  }
}

TEST(TextTest, ContainsTextIgnoresCase) {
  EXPECT_FALSE(ContainsText("D:\\MAPS\\E1", "."));
  EXPECT_TRUE(ContainsText("D:\\MAPS\\E1.WAD", "."));
  // The match ignores case, so ".WAD" is found in "maps/e1.wad".
  EXPECT_TRUE(ContainsText("maps/e1.wad", ".WAD"));
  EXPECT_EQ(SmallerOf(3, 3), 3);
  EXPECT_EQ(SmallerOf(5, -2), -2);
}

}  // namespace
}  // namespace zyk::text
