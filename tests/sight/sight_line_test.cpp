// Straight lines walked through the model: which sectors a line passes, and where it stops.
#include "sight/sight_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/compaction.h"
#include "sight/line_table.h"
#include "sight_maps.h"

namespace zyk::sight {
namespace {

using model::MapPoint;
using zyk::test::LevelBuilder;

// Four rooms of 64 x 64 in a row from x = 0, open to each other; room 2
// holds a square pillar around (160, 48) when `pillar` is set.
std::unique_ptr<model::SectorTable> Row(bool pillar) {
  LevelBuilder level;
  for (int i = 0; i < 4; ++i) level.AddRoom(64 * i, 0, 64 * (i + 1), 64);
  if (pillar) {
    const zyk::test::Point c[4] = {{152, 40}, {168, 40}, {168, 56}, {152, 56}};
    for (int e = 0; e < 4; ++e) level.AddInnerWall(2, c[e], c[(e + 1) % 4]);
  }
  auto sectors = test::BuildModel(level);
  model::CompactLineLists(*sectors);
  return sectors;
}

// A line through (x, y) with direction (dx, dy), in map units.
ScaledLine Through(std::int64_t x, std::int64_t y, std::int64_t dx, std::int64_t dy) {
  return {8 * x, 8 * y, dx, dy};
}

TEST(SightLineTest, AWalkListsTheSectorsUpToTheFirstWallOrCorner) {
  struct Case {
    const char* name;
    bool pillar;
    ScaledLine line;
    std::vector<std::int32_t> sectors;  // forwards from room 1, then backwards from room 0
  };
  const Case cases[] = {
      {"level, wall to wall", false, Through(64, 20, 1, 0), {1, 2, 3, 0}},
      {"stopped by the pillar", true, Through(64, 48, 1, 0), {1, 2, 0}},
      {"passing below the pillar", true, Through(64, 20, 1, 0), {1, 2, 3, 0}},
      // Through the corner (128, 64) forwards and (0, 0) backwards: a line
      // that only touches a corner goes no further.
      {"through corners", false, Through(64, 32, 2, 1), {1, 0}},
      // Along the side of the pillar at y = 40: a line on a wall stops there.
      {"along a wall", true, Through(64, 40, 1, 0), {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sectors = Row(c.pillar);
    const LineTable lines(*sectors);
    std::vector<std::int32_t> along;
    ASSERT_TRUE(SectorsAlongLine(lines, 0, 1, {64, 64}, {64, 0}, c.line, along));
    EXPECT_EQ(along, c.sectors);
  }
}

// Rooms of 64 x 64 in a row, as Row, with room 2 and room 3 each holding
// a grid of 4 x 4 small square pillars (64 walls, so that their lines fill
// several blocks and groups).
std::unique_ptr<model::SectorTable> PillarRow() {
  LevelBuilder level;
  for (int i = 0; i < 4; ++i) level.AddRoom(64 * i, 0, 64 * (i + 1), 64);
  for (int room = 2; room < 4; ++room) {
    for (int px = 0; px < 4; ++px) {
      for (int py = 0; py < 4; ++py) {
        const int x = 64 * room + 6 + 15 * px, y = 6 + 15 * py;
        const zyk::test::Point c[4] = {{x, y}, {x + 4, y}, {x + 4, y + 4}, {x, y + 4}};
        for (int e = 0; e < 4; ++e) level.AddInnerWall(room, c[e], c[(e + 1) % 4]);
      }
    }
  }
  auto sectors = test::BuildModel(level);
  model::CompactLineLists(*sectors);
  return sectors;
}

TEST(SightLineTest, BlocksOfLinesAsideOfTheLineChangeNoWalk) {
  const auto sectors = PillarRow();
  const LineTable withBlocks(*sectors);
  const LineTable without(*sectors, LineTable::kMaxFronts, false);
  // Lines through points of the source line (64,64)->(64,0), fanned out,
  // and aimed at the pillar corners of room 2 (where a block's box may just
  // touch the line).
  std::vector<ScaledLine> fan;
  for (std::int64_t y = 1; y < 64; y += 3) {
    for (std::int64_t dy = -40; dy <= 40; dy += 7) fan.push_back(Through(64, y, 64, dy));
    for (std::int64_t x = 128 + 6; x < 192; x += 15) {
      for (std::int64_t cy = 6; cy < 64; cy += 15) {
        for (const std::int64_t cx : {x, x + 4}) {
          fan.push_back(Through(64, y, cx - 64, cy - y));
          fan.push_back(Through(64, y, cx - 64, cy + 4 - y));
        }
      }
    }
  }
  int reachedRoom3 = 0;
  for (const ScaledLine& line : fan) {
    SCOPED_TRACE(testing::Message() << "through (" << line.ux / 8 << ", " << line.uy / 8
                                    << ") towards (" << line.dx << ", " << line.dy << ")");
    std::vector<std::int32_t> fast, plain;
    ASSERT_EQ(SectorsAlongLine(withBlocks, 0, 1, {64, 64}, {64, 0}, line, fast),
              SectorsAlongLine(without, 0, 1, {64, 64}, {64, 0}, line, plain));
    EXPECT_EQ(fast, plain);
    for (const std::int32_t s : fast) reachedRoom3 += s == 3 ? 1 : 0;
  }
  // Some lines pass between the pillars of room 2 into room 3, some do not.
  EXPECT_GT(reachedRoom3, 0);
}

TEST(SightLineTest, ALineMustCrossTheSourceLineCleanlyFromItsSector) {
  const auto sectors = Row(false);
  const LineTable lines(*sectors);
  std::vector<std::int32_t> along;
  // Through an end of the source line, parallel to it, and the wrong way round.
  EXPECT_FALSE(SectorsAlongLine(lines, 0, 1, {64, 64}, {64, 0}, Through(64, 0, 1, 1), along));
  EXPECT_FALSE(SectorsAlongLine(lines, 0, 1, {64, 64}, {64, 0}, Through(64, 10, 0, 1), along));
  EXPECT_FALSE(SectorsAlongLine(lines, 0, 1, {64, 64}, {64, 0}, Through(64, 10, -1, 0), along));
  EXPECT_TRUE(along.empty());
}

TEST(SightLineTest, ALineThroughAWindowRunsBetweenItsExtremeLines) {
  // Source line (0,64)->(0,0), a far opening (128,48)->(128,16): the line
  // crosses both openings between their ends, heading away from the source.
  ScaledLine line;
  ASSERT_TRUE(LineThroughWindow({0, 64}, {0, 0}, {128, 48}, {128, 16}, line));
  EXPECT_GT(line.dx, 0);
  for (const std::int64_t x : {0, 128}) {
    // y of the line at x, in eighths: between the opening's ends.
    const std::int64_t y8 = line.uy + (8 * x - line.ux) * line.dy / line.dx;
    EXPECT_GT(y8, 8 * (x == 0 ? 0 : 16));
    EXPECT_LT(y8, 8 * (x == 0 ? 64 : 48));
  }
}

}  // namespace
}  // namespace zyk::sight
