// Sight for sectors made only of self-referencing lines, after the sweep.
#include "reject/self_referencing.h"

#include <gtest/gtest.h>

#include "sight/sight_maps.h"

namespace zyk::reject {
namespace {

using zyk::test::LevelBuilder;

TEST(SelfReferencingTest, SectorSharesTheSightOfTheSpaceAroundIt) {
  LevelBuilder level;
  level.AddRoom(0, 0, 300, 300);    // 0: Y, around the deep water
  level.AddRoom(300, 0, 500, 300);  // 1: Z, beside Y
  const int water = level.AddSector({});
  const zyk::test::Point c[4] = {{100, 100}, {100, 200}, {200, 200}, {200, 100}};
  for (int i = 0; i < 4; ++i) level.AddSelfLine(water, c[i], c[(i + 1) % 4]);
  level.AddRoom(600, 0, 700, 300);  // 3: far away, seen by nothing
  auto sectors = sight::test::BuildModel(level);
  auto matrix = sight::test::Sweep(*sectors);
  GiveSelfReferencingSectorsSight(*sectors, *matrix);
  EXPECT_EQ(sight::test::Rows(*matrix), "0001 0001 0001 1110");
}

}  // namespace
}  // namespace zyk::reject
