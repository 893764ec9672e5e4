// The box tests that let the search step past whole blocks of portals.
#include "sight/line_blocks.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "sight/portal_admission.h"

namespace zyk::sight {
namespace {

using model::MapPoint;

TEST(LineBlocksTest, OnlyItemsOfSkippedBlocksAndGroupsAreLeftOut) {
  // Lists of random short lines of every length around the block and group
  // sizes, with and without groups; a block or group is skipped when its box lies wholly left of a
  // random x. Every item not wholly left of it is visited, in order, once.
  std::mt19937 random(3);
  std::uniform_int_distribution<int> coordinate(-100, 100);
  for (std::size_t count = 0; count < 3 * kLinesPerGroup + 3; ++count) {
    for (const bool groups : {true, false}) {
      std::vector<std::pair<MapPoint, MapPoint>> lines;
      for (std::size_t i = 0; i < count; ++i) {
        const auto x = static_cast<std::int16_t>(coordinate(random));
        const auto y = static_cast<std::int16_t>(coordinate(random));
        lines.push_back({{x, y}, {static_cast<std::int16_t>(x + 5), y}});
      }
      const int left = coordinate(random);
      std::vector<LineBlock> boxes{{-1, -1, -1, -1}};  // another list's box before this one's
      AppendBlocks(
          0, count, [&](std::size_t j) { return lines[j]; }, boxes, groups);
      std::vector<std::size_t> visited;
      auto skips = [&](const LineBlock& box) { return box.maxX < left; };
      auto visit = [&](const std::pair<MapPoint, MapPoint>& line) {
        visited.push_back(static_cast<std::size_t>(&line - lines.data()));
        return true;
      };
      if (groups) {
        VisitBlocks<true>(lines.data(), lines.data() + count, boxes.data() + 1, skips, visit);
      } else {
        VisitBlocks<false>(lines.data(), lines.data() + count, boxes.data() + 1, skips, visit);
      }
      std::size_t next = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const bool wanted = lines[i].second.x >= left;
        if (next < visited.size() && visited[next] == i) {
          ++next;
        } else {
          ASSERT_FALSE(wanted) << "item " << i << " of " << count;
        }
      }
      EXPECT_EQ(next, visited.size()) << count;  // in order, each once
    }
  }
}

TEST(LineBlocksTest, ABlockOutsideTheWedgeHoldsNoPortalTheAdmissionTestLetsThrough) {
  // Random windows and blocks of short portals around a random spot or a
  // spot on an extreme sight line, some of their ends on the window's
  // corners or on its extreme sight lines.
  std::mt19937 random(23);
  std::uniform_int_distribution<int> coordinate(-300, 300);
  std::uniform_int_distribution<int> step(-40, 40);
  std::uniform_int_distribution<int> width(0, 60);
  std::uniform_int_distribution<int> depth(10, 200);
  auto point = [&] {
    return MapPoint{static_cast<std::int16_t>(coordinate(random)),
                    static_cast<std::int16_t>(coordinate(random))};
  };
  int refused = 0;
  for (int trial = 0; trial < 200000; ++trial) {
    // A window looking along +x (left is +y), turned by a random quarter.
    const int quarter = static_cast<int>(random() % 4), far = depth(random);
    auto turned = [&](int x, int y) {
      for (int q = 0; q < quarter; ++q) {
        const int t = x;
        x = -y;
        y = t;
      }
      return MapPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    };
    const MapPoint e = turned(0, width(random)), f = turned(0, -width(random));
    const MapPoint g = turned(far, width(random)), h = turned(far, -width(random));
    const MapPoint k = turned(far + 5, width(random)), m = turned(far + 5, -width(random));
    const MapPoint corners[4] = {e, f, g, h};
    // A point on the line F->G or E->H, t times the window's depth beyond it.
    auto onExtremeLine = [&] {
      const bool fg = random() % 2 == 0;
      const MapPoint a = fg ? f : e, b = fg ? g : h;
      const int t = 1 + static_cast<int>(random() % 3);
      return MapPoint{static_cast<std::int16_t>(b.x + t * (b.x - a.x)),
                      static_cast<std::int16_t>(b.y + t * (b.y - a.y))};
    };
    // Half the blocks lie around an extreme line, where ties decide.
    const MapPoint spot = random() % 2 == 0 ? point() : onExtremeLine();
    // In every other block, a few ends on the window's corners or lines.
    const bool special = random() % 2 == 0;
    std::vector<std::pair<MapPoint, MapPoint>> portals;
    for (std::size_t i = 0; i < kLinesPerBlock; ++i) {
      auto end = [&] {
        if (special && random() % 12 == 0) return corners[random() % 4];
        if (special && random() % 6 == 0) return onExtremeLine();
        return MapPoint{static_cast<std::int16_t>(spot.x + step(random)),
                        static_cast<std::int16_t>(spot.y + step(random))};
      };
      portals.push_back({end(), end()});
    }
    std::vector<LineBlock> blocks;
    AppendBlocks(
        0, portals.size(), [&](std::size_t j) { return portals[j]; }, blocks, false);
    ASSERT_EQ(blocks.size(), 1u);
    if (!BlockOutsideWedgeTest(e, f, g, h).Refuses(blocks[0])) continue;
    ++refused;
    const PortalAdmission admission(e, f, g, h, k, m);
    for (const auto& [p1, p2] : portals)
      ASSERT_FALSE(admission.Admits(p1, p2)) << "trial " << trial;
  }
  EXPECT_GT(refused, 20000);
}

}  // namespace
}  // namespace zyk::sight
