// The line grid against brute force: segment tests and point location on random lines.
#include "model/line_grid.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/fine_geometry.h"
#include "model/sector_locator.h"

namespace zyk::model {
namespace {

MapPoint P(std::int64_t x, std::int64_t y) {
  return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

// The lower left corner of every random level: the grid's cells start there.
constexpr int kCorner = -640;

// Random lines that neither cross nor touch one another, with random sides,
// the first of them at the lower left corner of all.
std::vector<MapLine> RandomLines(std::mt19937_64& rng, int count) {
  std::uniform_int_distribution<int> coord(-600, 600), reach(-150, 150), sector(0, 5), coin(0, 1);
  std::vector<MapLine> lines = {{P(kCorner, kCorner), P(kCorner + 10, kCorner), 0, -1, true}};
  while (static_cast<int>(lines.size()) < count) {
    MapLine l;
    l.p1 = P(coord(rng), coord(rng));
    // Axis-parallel lines now and then: they meet the grid's cell edges along their length.
    const int dx = reach(rng), dy = reach(rng);
    const int kind = sector(rng);
    l.p2 = P(l.p1.x + (kind == 0 ? 0 : dx), l.p1.y + (kind == 1 ? 0 : dy));
    bool meets = false;
    for (const MapLine& o : lines) {
      meets = meets || SegmentsMeet(FineOf(l.p1), FineOf(l.p2), FineOf(o.p1), FineOf(o.p2));
    }
    if (meets) continue;
    l.right = coin(rng) ? sector(rng) : -1;
    l.left = coin(rng) ? sector(rng) : -1;
    l.blocksSight = coin(rng) != 0;
    lines.push_back(l);
  }
  return lines;
}

bool BruteMeets(const std::vector<MapLine>& lines, FinePoint a, FinePoint b) {
  for (const MapLine& l : lines) {
    if (l.blocksSight && SegmentsMeet(a, b, FineOf(l.p1), FineOf(l.p2))) return true;
  }
  return false;
}

// Random fine points, some on vertices, on cell corners (cells are a power
// of two units, at least 8, from the corner) or on whole units, some
// outside the lines' box.
FinePoint RandomPoint(std::mt19937_64& rng, const std::vector<MapLine>& lines) {
  std::uniform_int_distribution<std::int64_t> fine(-800 * kFineScale, 800 * kFineScale);
  std::uniform_int_distribution<int> kind(0, 5);
  std::uniform_int_distribution<std::size_t> pick(0, lines.size() - 1);
  FinePoint p{fine(rng), fine(rng)};
  switch (kind(rng)) {
    case 0:
      return FineOf(lines[pick(rng)].p1);
    case 1:
      return {(p.x / (8 * kFineScale) * 8 + kCorner) * kFineScale,
              (p.y / (8 * kFineScale) * 8 + kCorner) * kFineScale};
    case 2:
      return {p.x / kFineScale * kFineScale, p.y / kFineScale * kFineScale};
    default:
      return p;
  }
}

TEST(LineGridTest, SegmentTestsMatchBruteForce) {
  std::mt19937_64 rng(7);
  for (int cellsPerLine : {1, 8}) {
    const std::vector<MapLine> lines = RandomLines(rng, 150);
    const LineGrid grid(lines, cellsPerLine);
    int meets = 0;
    for (int i = 0; i < 20000; ++i) {
      const FinePoint a = RandomPoint(rng, lines);
      FinePoint b = RandomPoint(rng, lines);
      if (i % 10 == 0) b = a;
      if (i % 10 == 1) b.x = a.x;
      if (i % 10 == 2) b.y = a.y;
      const bool expected = BruteMeets(lines, a, b);
      meets += expected ? 1 : 0;
      ASSERT_EQ(grid.MeetsBlockingLine(a, b), expected)
          << "(" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ") cells " << cellsPerLine;
    }
    EXPECT_GT(meets, 2000);
    EXPECT_LT(meets, 18000);
  }
}

TEST(LineGridTest, LocateMatchesTheSectorLocator) {
  std::mt19937_64 rng(11);
  for (int cellsPerLine : {1, 8}) {
    const std::vector<MapLine> lines = RandomLines(rng, 150);
    const LineGrid grid(lines, cellsPerLine);
    SectorLocator locator;
    for (const MapLine& l : lines) {
      if (l.right >= 0) locator.Add(l.p1, l.p2, l.right);
      if (l.left >= 0) locator.Add(l.p2, l.p1, l.left);
    }
    int inside = 0;
    for (int i = 0; i < 20000; ++i) {
      FinePoint p = RandomPoint(rng, lines);
      if (p.y % kFineScale == 0) {
        EXPECT_EQ(grid.Locate(p), -2);
        p.y += 1 + static_cast<std::int64_t>(i % 1000);
      }
      const std::int32_t expected = locator.Locate(p);
      inside += expected >= 0 ? 1 : 0;
      ASSERT_EQ(grid.Locate(p), expected) << "(" << p.x << "," << p.y << ") cells " << cellsPerLine;
    }
    EXPECT_GT(inside, 2000);
  }
}

TEST(LineGridTest, EmptyLevelHasNoLines) {
  const LineGrid grid({});
  EXPECT_FALSE(grid.MeetsBlockingLine({0, 0}, {5000, 77}));
  EXPECT_EQ(grid.Locate({10, 513}), -1);
}

}  // namespace
}  // namespace zyk::model
