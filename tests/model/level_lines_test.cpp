// The level's lines as the picture reads them, and each sector's boundary loops.
#include "model/level_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "support/level_lines_loader.h"
#include "support/wad_builder.h"

namespace zyk::model {
namespace {

using Edge = std::tuple<int, int, int, int>;  // x1, y1, x2, y2

// The directed edges of an outline's loops, sorted.
std::vector<Edge> LoopEdges(const SectorOutline& outline) {
  std::vector<Edge> edges;
  for (const auto& loop : outline.loops) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const MapPoint a = loop[i];
      const MapPoint b = loop[(i + 1) % loop.size()];
      edges.emplace_back(a.x, a.y, b.x, b.y);
    }
  }
  std::sort(edges.begin(), edges.end());
  return edges;
}

// The edges of the axis-aligned rectangle x0..x1, y0..y1 walked clockwise
// (y up), or counter-clockwise around a hole.
std::vector<Edge> Rectangle(int x0, int y0, int x1, int y1, bool hole = false) {
  std::vector<Edge> edges = {
      {x0, y0, x0, y1}, {x0, y1, x1, y1}, {x1, y1, x1, y0}, {x1, y0, x0, y0}};
  if (hole) {
    for (auto& [ax, ay, bx, by] : edges) std::swap(ax, bx), std::swap(ay, by);
  }
  return edges;
}

std::vector<Edge> Joined(std::vector<Edge> a, const std::vector<Edge>& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  return a;
}

TEST(LevelLinesTest, BuiltLevelGivesLoopsHolesAndOpenSectors) {
  test::LevelBuilder builder;
  builder.AddRoom(0, 0, 100, 100);             // 0, with a line inside it
  builder.AddSelfLine(0, {20, 20}, {40, 40});  // same sector both sides
  builder.AddRoom(100, 0, 200, 100);           // 1, shares x = 100 with 0
  builder.AddRoom(300, 0, 500, 200);           // 2, around a pillar
  const test::Point pillar[4] = {{380, 80}, {420, 80}, {420, 120}, {380, 120}};
  for (int i = 0; i < 4; ++i) builder.AddInnerWall(2, pillar[i], pillar[(i + 1) % 4]);
  builder.AddRoom(600, 0, 700, 100);  // 3, with a loose wall
  builder.AddInnerWall(3, {620, 20}, {640, 40});
  builder.AddSector({});  // 4, no lines at all
  const test::LoadedLevel level = test::BuildLevelLines(builder);
  ASSERT_EQ(level.sectorCount, 5);
  // Rooms 0 and 1 (7 lines), the self line, room 2 and the pillar, room 3
  // and its loose wall.
  ASSERT_EQ(level.lines.size(), 7u + 1u + 8u + 5u);
  const auto shared = std::count_if(level.lines.begin(), level.lines.end(), [](const LevelLine& l) {
    return l.back >= 0 && l.front != l.back;
  });
  EXPECT_EQ(shared, 1);

  const std::vector<SectorOutline> outlines = SectorOutlines(level.lines, level.sectorCount);
  ASSERT_EQ(outlines.size(), 5u);
  EXPECT_TRUE(outlines[0].closed);
  EXPECT_EQ(LoopEdges(outlines[0]), Joined(Rectangle(0, 0, 100, 100), {}));
  EXPECT_TRUE(outlines[1].closed);
  EXPECT_EQ(LoopEdges(outlines[1]), Joined(Rectangle(100, 0, 200, 100), {}));
  EXPECT_TRUE(outlines[2].closed);
  EXPECT_EQ(outlines[2].loops.size(), 2u);
  EXPECT_EQ(LoopEdges(outlines[2]),
            Joined(Rectangle(300, 0, 500, 200), Rectangle(380, 80, 420, 120, true)));
  for (int s : {3, 4}) {
    EXPECT_FALSE(outlines[s].closed) << s;
    EXPECT_TRUE(outlines[s].loops.empty()) << s;
  }
}

// Hand-made lumps: vertexes (0,0) (0,64) (64,64) (64,0), 2 sectors, one
// sidedef per entry of `sidedefSectors`; linedefs {v1, v2, right, left}.
test::LoadedLevel HandMade(const std::vector<std::vector<int>>& linedefs,
                           const std::vector<int>& sidedefSectors) {
  test::RawLevel lumps;
  for (const test::Point p : {test::Point{0, 0}, {0, 64}, {64, 64}, {64, 0}}) lumps.AddVertex(p);
  for (const auto& l : linedefs) lumps.AddLinedef(l[0], l[1], 1, l[2], l[3]);
  for (const int s : sidedefSectors) lumps.AddSidedef(s);
  for (int i = 0; i < 2; ++i) lumps.AddSector(0, 0);
  test::WadBuilder wad;
  wad.AddLevel("MAP01", lumps, 0);
  return test::LevelLinesOf(wad.Build());
}

TEST(LevelLinesTest, BadRecordsAreLeftOutOrLoseTheirBackSide) {
  const test::LoadedLevel level = HandMade(
      {
          {0, 1, 0xFFFF, 0},       // no right sidedef: left out
          {0, 1, 0xFFFF, 0xFFFF},  // no sidedef at all: left out
          {1, 2, 2, 0xFFFF},       // right sector 5: left out
          {1, 2, 1, 0xFFFF},       // right sector -1: left out
          {2, 3, 0, 2},            // left sector 5: one-sided
          {3, 0, 0, 3},            // sector 0 | sector 1
      },
      {0, -1, 5, 1});
  ASSERT_EQ(level.lines.size(), 2u);
  EXPECT_EQ(level.lines[0].front, 0);
  EXPECT_EQ(level.lines[0].back, -1);
  EXPECT_EQ(level.lines[0].a.x, 64);
  EXPECT_EQ(level.lines[0].a.y, 64);
  EXPECT_EQ(level.lines[1].front, 0);
  EXPECT_EQ(level.lines[1].back, 1);
}

// Outlines of lines given directly: which close, and into how many loops.
TEST(LevelLinesTest, EdgesCloseOnlyWhenEveryPointIsBalanced) {
  const MapPoint o{0, 0}, n{0, 10}, ne{10, 10}, e{10, 0}, far{20, 20}, fe{20, 10}, fn{10, 20};
  struct Case {
    const char* name;
    std::vector<LevelLine> lines;
    bool closed;
    std::size_t loops;
    std::size_t points;  // in all loops together: one per edge
  };
  const std::vector<Case> cases = {
      {"square", {{o, n, 0}, {n, ne, 0}, {ne, e, 0}, {e, o, 0}}, true, 1, 4},
      {"square from the back sides of its lines",
       {{o, n, 1, 0}, {n, ne, 1, 0}, {ne, e, 1, 0}, {e, o, 1, 0}},
       true,
       1,
       4},
      {"one line turned round", {{o, n, 0}, {n, ne, 0}, {e, ne, 0}, {e, o, 0}}, false, 0, 0},
      {"a gap", {{o, n, 0}, {n, ne, 0}, {ne, e, 0}}, false, 0, 0},
      {"two squares touching at a corner",
       {{o, n, 0},
        {n, ne, 0},
        {ne, e, 0},
        {e, o, 0},
        {ne, fn, 0},
        {fn, far, 0},
        {far, fe, 0},
        {fe, ne, 0}},
       true,
       2,
       8},
      {"lines with the sector on both sides, and of no length",
       {{o, n, 0}, {n, ne, 0}, {ne, e, 0}, {e, o, 0}, {o, ne, 0, 0}, {far, far, 0}},
       true,
       1,
       4},
      {"sector numbers out of range", {{o, n, 7, -3}}, false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<SectorOutline> outlines = SectorOutlines(c.lines, 1);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].closed, c.closed) << c.name;
    EXPECT_EQ(outlines[0].loops.size(), c.loops) << c.name;
    std::size_t points = 0;
    for (const auto& loop : outlines[0].loops) points += loop.size();
    EXPECT_EQ(points, c.points) << c.name;
  }
}

}  // namespace
}  // namespace zyk::model
