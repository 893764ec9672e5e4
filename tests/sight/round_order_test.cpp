// The order in which the might-see floods take each sector's portals.
#include "sight/round_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace zyk::sight {
namespace {

using model::MapPoint;
using Segment = std::pair<MapPoint, MapPoint>;

// A short portal whose middle is (x, y).
Segment At(std::int16_t x, std::int16_t y) {
  return {{static_cast<std::int16_t>(x - 1), y}, {static_cast<std::int16_t>(x + 1), y}};
}

TEST(RoundOrderTest, EachSectorsPortalsGoRoundItsBoxAndStayInItsPlaces) {
  // Sector 0, box (0,0)-(100,100), middle (50,50): portals listed west,
  // east, south, north, north-east, at the middle, and east again.
  // Sector 1, box (200,0)-(300,100): south, then north.
  const std::vector<Segment> ends = {At(0, 50),  At(100, 50), At(50, 0),  At(50, 100), At(90, 90),
                                     At(50, 50), At(100, 50), At(250, 0), At(250, 100)};
  const std::vector<std::int32_t> first = {0, 7, 9};
  const std::vector<Segment> boxes = {{{0, 0}, {100, 100}}, {{200, 0}, {300, 100}}};
  // Middle first, then east (in number order), north-east, north, west, south.
  EXPECT_EQ(RoundOrder(ends, first, boxes), (std::vector<std::int32_t>{5, 1, 6, 4, 3, 0, 2, 8, 7}));
}

TEST(RoundOrderTest, SectorsWithoutPortals) {
  EXPECT_TRUE(RoundOrder({}, {0, 0, 0}, {{{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}}).empty());
}

}  // namespace
}  // namespace zyk::sight
