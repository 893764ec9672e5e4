// The post-processing bar and the closing statistics.
#include "display/progress.h"

#include <gtest/gtest.h>

#include "platform/console.h"

namespace zyk::display {
namespace {

TEST(ProgressTest, StatisticsAreRoundedDown) {
  // The count is the first argument squared minus the second, 10*10 - 30 = 70, and 70 of 100 pairs
  // is 70%.
  EXPECT_EQ(RejectedPairCount(10, 30), 70);
  EXPECT_EQ(Efficiency(10, 30), 70);
  EXPECT_EQ(RejectedPairCount(3, 4), 5);
  // 5 of 9 pairs is 55.5%, truncated to 55.
  EXPECT_EQ(Efficiency(3, 4), 55);
  EXPECT_EQ(Efficiency(7, 49), 0);
  EXPECT_EQ(Efficiency(7, 0), 100);
  // Beyond 2,047 sectors the products need more than 32 bits.
  EXPECT_EQ(Efficiency(32767, 0), 100);
  EXPECT_EQ(RejectedPairCount(32767, 1), 32767LL * 32767 - 1);
}

TEST(ProgressTest, BarIsOneSpaceWiderPer50Sectors) {
  // Expected spaces are sectors / 50 + 1, so 99 gives 2 and 2047 gives 41; the bar is passed 26
  // times the sector count.
  const std::pair<int, int> cases[] = {{1, 1}, {99, 2}, {100, 3}, {2047, 41}};
  for (const auto& [sectors, width] : cases) {
    std::string out;
    platform::Console console(&out);
    console.ActAsTerminal();
    WritePostProcessingBar(console, sectors * 26);
    // ESC[H and ESC[2J home the cursor and clear the screen; after the empty bar a carriage return
    // reprints the label so later output fills the brackets.
    EXPECT_EQ(out, "\x1b[H\x1b[2JPost processing [" +
                       std::string(static_cast<std::size_t>(width), ' ') + "]\rPost processing [")
        << sectors;
  }
}

TEST(ProgressTest, IntoALogTheBarIsWrittenOnceWithoutRedrawing) {
  std::string out;
  platform::Console console(&out);
  // Without ActAsTerminal there is no clearing and there are no spaces: only the label, whatever
  // is written meanwhile, and the closing bracket.
  WritePostProcessingBar(console, 100 * 26);
  console.Write("..");
  EndPostProcessingBar(console);
  EXPECT_EQ(out, "Post processing [..]");
}

TEST(ProgressTest, ClosingOutput) {
  std::string out;
  platform::Console console(&out);
  WriteClosingOutput(console, 10, 30);
  EXPECT_EQ(out.substr(0, 33), "\r\nZYK v 2.3 processing finished\r\n");
  EXPECT_NE(
      out.find("\r\n\r\nNumber of 1's set in the reject map: 70\r\n\r\nEfficiency: 70%\n\r\r\n"),
      std::string::npos)
      << out;
}

}  // namespace
}  // namespace zyk::display
