// The length windows of BLIND and SAFE as the marking of a pair reads them.
#include "base/length_window.h"

#include <gtest/gtest.h>

namespace zyk {
namespace {

struct WindowCase {
  std::int16_t low;
  std::int16_t high;
  bool target[6];  // passes at lengths 1..6 on the target side
  bool source[6];  // and on the source side
};

TEST(LengthWindowTest, TargetAndSourceSidesAtEachLength) {
  const WindowCase cases[] = {
      {-1, -1, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
      {3, -1, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}},
      {3, 1, {1, 0, 0, 1, 1, 1}, {1, 0, 0, 1, 1, 1}},
      {-1, 2, {1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}},  // an unset lower end: the search limits
      {1, 4, {0, 1, 1, 1, 0, 0}, {0, 1, 1, 1, 0, 0}},
      {4, 4, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
  };
  for (const WindowCase& c : cases) {
    const LengthWindow window{c.low, c.high};
    for (int length = 1; length <= 6; ++length) {
      EXPECT_EQ(TargetWindowPasses(window, length), c.target[length - 1])
          << c.low << " " << c.high << " at " << length;
      EXPECT_EQ(SourceWindowPasses(window, length), c.source[length - 1])
          << c.low << " " << c.high << " at " << length;
    }
  }
}

TEST(LengthWindowTest, APathEndsAtTheUpperEndOfAWindowThatDoesNotWrap) {
  EXPECT_TRUE(PathEndsAt(LengthWindow{-1, 2}, 2));
  EXPECT_TRUE(PathEndsAt(LengthWindow{1, 2}, 2));
  EXPECT_FALSE(PathEndsAt(LengthWindow{3, 2}, 2));  // wraps round: longer paths pass
  EXPECT_FALSE(PathEndsAt(LengthWindow{-1, 2}, 3));
  EXPECT_FALSE(PathEndsAt(LengthWindow{}, 1));
}

}  // namespace
}  // namespace zyk
