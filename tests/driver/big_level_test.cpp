// A grid of rooms whose coordinates all lie near the ends of the 16-bit range:
// the run writes a table of the right size that rejects no pair joined by a
// clear line (checked with the benchmark's random-segment checker).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::driver {
namespace {

using test::Point;

// Grid lines 0 .. n/2 within 1,700 units of -32768, the others within 1,700
// units of +32767: thin rooms along the edges, and a middle row and column
// some 62,000 units long (tools/big_level.py --layout extremes, in small).
std::vector<int> ExtremeGridLines(int n) {
  std::vector<int> lines;
  const int half = n / 2;
  for (int k = 0; k <= half; ++k) lines.push_back(-32768 + 1700 * k / half);
  const int rest = n - half;
  for (int k = half + 1; k <= n; ++k) lines.push_back(32767 - 1700 * (n - k) / rest);
  return lines;
}

// An n x n grid of rooms; each wall between neighbours has an opening in its
// middle (a third of the wall, at most 128 wide) and blocks elsewhere.
test::LevelBuilder OpenGrid(int n) {
  const std::vector<int> g = ExtremeGridLines(n);
  // The opening of the wall from lo to hi: its two ends.
  auto opening = [](int lo, int hi) {
    const int w = std::max(2, std::min(128, (hi - lo) / 3));
    const int start = lo + (hi - lo) / 2 - w / 2;
    return std::pair<int, int>(start, start + w);
  };
  test::LevelBuilder level;
  struct Wall {
    Point a, b, c, d;  // a-b and c-d block; b-c is the opening
  };
  std::vector<Wall> walls;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      std::vector<Point> extra;
      const int x0 = g[i], x1 = g[i + 1], y0 = g[j], y1 = g[j + 1];
      const auto [ya, yb] = opening(y0, y1);
      const auto [xa, xb] = opening(x0, x1);
      if (i > 0) extra.insert(extra.end(), {{x0, ya}, {x0, yb}});
      if (i + 1 < n) extra.insert(extra.end(), {{x1, ya}, {x1, yb}});
      if (j > 0) extra.insert(extra.end(), {{xa, y0}, {xb, y0}});
      if (j + 1 < n) extra.insert(extra.end(), {{xa, y1}, {xb, y1}});
      level.AddRoom(x0, y0, x1, y1, extra);
      if (i + 1 < n) walls.push_back({{x1, y0}, {x1, ya}, {x1, yb}, {x1, y1}});
      if (j + 1 < n) walls.push_back({{x0, y1}, {xa, y1}, {xb, y1}, {x1, y1}});
    }
  }
  for (const Wall& w : walls) {
    level.SetNotTwoSided(w.a, w.b);
    level.SetNotTwoSided(w.c, w.d);
  }
  return level;
}

TEST(BigLevelTest, ExtremeCoordinatesGiveAConservativeTable) {
  constexpr int kSide = 24;
  constexpr int kSectors = kSide * kSide;
  test::TempDir dir;
  test::WadBuilder wad;
  wad.AddLevel("MAP01", OpenGrid(kSide), 0);
  wad.Write(dir.File("grid.wad"));

  // The checker knows no distance limit; the default one (46,000 units) is
  // shorter than the level, so it is lifted here.
  const test::RunResult r = test::RunZyk({"grid.wad", "-nomap", "-distance", "100000"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const test::Bytes after = test::ReadFile(dir.File("grid.wad"));
  EXPECT_EQ(test::FindLump(after, "REJECT").size, (kSectors * kSectors + 7) / 8);

  const std::string binary = ZYK_BINARY;
  const std::string checker = binary.substr(0, binary.rfind('/')) + "/bench/zyk_reject_check";
  if (access(checker.c_str(), X_OK) != 0) {
    GTEST_SKIP() << "the checker " << checker << " is not built";
  }
  const std::string log = dir.File("check.log");
  const std::string command =
      "'" + checker + "' --segments 30000 '" + dir.File("grid.wad") + "' >'" + log + "' 2>&1";
  const int status = std::system(command.c_str());
  const test::Bytes text = test::ReadFile(log);
  const std::string output(text.begin(), text.end());
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("violations 0\n"), std::string::npos) << output;
}

}  // namespace
}  // namespace zyk::driver
