// Building sectors, walls and portals from a level's lumps.
#include "model/model_builder.h"

#include <gtest/gtest.h>

#include "support/level_loader.h"
#include "support/wad_builder.h"

namespace zyk::model {
namespace {

// Builds the model of level MAP01 made of these lumps.
test::OpenLevel::Model Build(const test::RawLevel& lumps) {
  test::WadBuilder wad;
  wad.AddLevel("MAP01", lumps, 0);
  return test::OpenLevel(wad.Build()).BuildModel();
}

int Count(const LineNode* n) {
  int c = 0;
  for (; n != nullptr; n = n->next) ++c;
  return c;
}

TEST(ModelBuilderTest, TwoRoomsGetWallsAndTwinPortals) {
  test::LevelBuilder level;
  level.AddRoom(0, 0, 100, 100);              // sector 0
  level.AddRoom(100, 0, 200, 100, {}, 0, 0);  // sector 1, closed
  for (bool hexen : {false, true}) {
    const auto b = Build(level.Build(hexen));
    EXPECT_EQ(b.output, "initializing 2 sectors\r\n");
    const SectorTable& t = *b.sectors;
    EXPECT_FALSE(t[0].isClosed);
    EXPECT_TRUE(t[1].isClosed);
    EXPECT_EQ(Count(t[0].walls), 3);
    EXPECT_EQ(Count(t[1].walls), 3);
    ASSERT_EQ(Count(t[0].portals), 1);
    ASSERT_EQ(Count(t[1].portals), 1);
    // Each portal names the far sector, and the two run in opposite directions.
    const LineNode& a = *t[0].portals;
    const LineNode& b1 = *t[1].portals;
    EXPECT_EQ(a.sector, 1);
    EXPECT_EQ(b1.sector, 0);
    EXPECT_TRUE(PointsEqual(a.p1, b1.p2) && PointsEqual(a.p2, b1.p1));
    // Sector 0 lies on the right of its portal: x = 100 walked downwards.
    EXPECT_EQ(a.p1.x, 100);
    EXPECT_GT(a.p1.y, a.p2.y);
    EXPECT_EQ(t.extents.minX, 0);
    EXPECT_EQ(t.extents.maxX, 200);
    EXPECT_EQ(t.extents.maxY, 100);
  }
}

// A hand-made level: vertexes (0,0) (0,64) (64,64) (64,0), each moved by
// (10,10); the linedefs {from, to, flags, right, left} and sidedefs (by
// sector) as given; sector 0 closed, sector 1 with its floor above its
// ceiling.
test::RawLevel HandMade(std::vector<std::vector<int>> linedefs, std::vector<int> sidedefSectors) {
  test::RawLevel lumps;
  for (const test::Point p : {test::Point{0, 0}, {0, 64}, {64, 64}, {64, 0}}) {
    lumps.AddVertex({p.x + 10, p.y + 10});
  }
  for (const auto& l : linedefs) lumps.AddLinedef(l[0], l[1], l[2], l[3], l[4]);
  for (const int s : sidedefSectors) lumps.AddSidedef(s);
  lumps.AddSector(0, 0);
  lumps.AddSector(0, -8);
  return lumps;
}

TEST(ModelBuilderTest, MalformedLinedefsAreDroppedWithTheirWarnings) {
  const auto b = Build(HandMade(
      {
          {0, 1, 1, 0xFFFF, 0xFFFF},  // 0: no sidedef at all
          {0, 1, 1, 1, 0xFFFF},       // 1: one-sided, sector -1
          {0, 1, 4, 0, 2},            // 2: two-sided, left sector 5 (too large): silent
          {0, 1, 4, 1, 0},            // 3: two-sided, right sector -1
          {1, 2, 4, 0, 0},            // 4: two-sided, same sector both sides
          {2, 3, 0, 0, 3},            // 5: two sidedefs, not flagged: two walls
          {3, 0, 1, 2, 0xFFFF},       // 6: one-sided into sector 5: silent
      },
      {0, -1, 5, 1}));
  EXPECT_TRUE(b.warned);
  EXPECT_EQ(b.output,
            "initializing 2 sectors\r\n"
            "Warning: No right sidedef in linedef #0\r\n"
            "Warning: Negative sector number in linedef #1.\r\n"
            "Warning: negative sector number in linedef #3.\r\n");
  const SectorTable& t = *b.sectors;
  EXPECT_TRUE(t[0].isClosed);
  EXPECT_FALSE(t[1].isClosed);
  EXPECT_EQ(Count(t[0].portals) + Count(t[1].portals), 0);
  // Linedef 5 gives sector 0 a wall from (64,64)+10 to (64,0)+10 and sector
  // 1 the reversed wall; the self line of linedef 4 is kept aside.
  ASSERT_EQ(Count(t[0].walls), 1);
  ASSERT_EQ(Count(t[1].walls), 1);
  EXPECT_EQ(t[0].walls->p1.y, 74);
  EXPECT_EQ(t[1].walls->p1.y, 10);
  ASSERT_EQ(t.selfLines.size(), 1u);
  EXPECT_EQ(t.selfLines[0].sector, 0);
  // Every line read widens the extents, dropped ones too; they keep (0,0).
  EXPECT_EQ(t.extents.minX, 0);
  EXPECT_EQ(t.extents.minY, 0);
  EXPECT_EQ(t.extents.maxX, 74);
}

}  // namespace
}  // namespace zyk::model
