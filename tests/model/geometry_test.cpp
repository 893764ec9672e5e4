// Exact geometry predicates: signs, ties, the corridor regions and shapes.
#include "model/geometry.h"

#include <gtest/gtest.h>

#include <random>

namespace zyk::model {
namespace {

MapPoint P(int x, int y) { return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

TEST(GeometryTest, CrossSignsAndExtremeCoordinates) {
  EXPECT_EQ(Cross(P(0, 0), P(0, 1), P(-1, 0)), 1);
  EXPECT_EQ(Cross(P(0, 0), P(0, 1), P(1, 0)), -1);
  EXPECT_EQ(Cross(P(0, 0), P(5, 5), P(-3, -3)), 0);
  // Corners of the whole 16-bit square: 65535 * 65535 overflows 32 bits.
  EXPECT_EQ(Cross(P(-32768, -32768), P(32767, -32768), P(32767, 32767)),
            std::int64_t{65535} * 65535);
  EXPECT_EQ(Cross(P(-32768, -32768), P(32767, 32767), P(32767, -32768)),
            -std::int64_t{65535} * 65535);
  // Any rotation of the arguments gives the same value.
  EXPECT_EQ(Cross(P(7, -3), P(-20000, 31000), P(30000, 12)),
            Cross(P(-20000, 31000), P(30000, 12), P(7, -3)));
  // The determinant written out in full, over points anywhere in the
  // square: same value, its sign turning with two arguments swapped.
  std::mt19937 random(3);
  std::uniform_int_distribution<int> coordinate(-32768, 32767);
  for (int trial = 0; trial < 10000; ++trial) {
    const MapPoint p = P(coordinate(random), coordinate(random));
    const MapPoint q = P(coordinate(random), coordinate(random));
    const MapPoint r = P(coordinate(random), coordinate(random));
    const std::int64_t full = std::int64_t{p.x} * q.y - std::int64_t{p.x} * r.y +
                              std::int64_t{q.x} * r.y - std::int64_t{q.x} * p.y +
                              std::int64_t{r.x} * p.y - std::int64_t{r.x} * q.y;
    ASSERT_EQ(Cross(p, q, r), full) << trial;
    ASSERT_EQ(Cross(q, p, r), -full) << trial;
  }
  EXPECT_EQ(DistanceSquared(P(-32768, -32768), P(32767, 32767)), 2 * std::int64_t{65535} * 65535);
  EXPECT_EQ(DistanceSquared(P(3, 4), P(0, 0)), 25);
}

TEST(GeometryTest, PointInTriangleCountsTheBoundary) {
  const MapPoint a = P(0, 0), b = P(0, 4), c = P(4, 0);  // clockwise
  EXPECT_TRUE(PointInTriangle(a, b, c, P(1, 1)));
  EXPECT_TRUE(PointInTriangle(a, b, c, a));
  EXPECT_TRUE(PointInTriangle(a, b, c, P(2, 2)));  // on the edge b-c
  EXPECT_FALSE(PointInTriangle(a, b, c, P(3, 3)));
  EXPECT_FALSE(PointInTriangle(a, c, b, P(1, 1)));  // counter-clockwise
}

struct ClassifyCase {
  MapPoint a, b, k, m, x;
  CorridorRegion region;
};

TEST(GeometryTest, CorridorRegions) {
  using enum CorridorRegion;
  // Viewer east of x = 0 looking west through A=(0,0), B=(0,2) to K=(-2,0), M=(-2,2).
  const MapPoint a = P(0, 0), b = P(0, 2), k = P(-2, 0), m = P(-2, 2);
  const ClassifyCase cases[] = {
      {a, b, k, m, P(-4, 1), kBeyondInside},
      {a, b, k, m, P(-4, 2), kBeyondRight},
      {a, b, k, m, P(-4, 0), kBeyondLeft},
      {a, b, k, m, P(-2, 0), kBetweenLeft},
      {a, b, k, m, P(-1, 1), kBetweenInside},
      {a, b, k, m, P(-1, 3), kBetweenRight},
      {a, b, k, m, P(1, -3), kBehindLeft},
      {a, b, k, m, P(1, 1), kBehindInside},
      {a, b, k, m, P(2, 5), kBehindRight},
      // M equal to B: beyond K->M and behind A->B at once is behind on the right.
      {a, b, P(-3, 0), b, P(1, 3), kBehindRight},
      {a, b, P(-3, 0), b, P(-1, 1), kBetweenInside},
      // K equal to A (the left chain did not advance): only the right boundary counts.
      {a, b, a, P(-2, 3), P(-1, 2), kBetweenInside},
      {a, b, a, P(-2, 3), P(-3, 1), kBeyondLeft},
  };
  for (const ClassifyCase& c : cases) {
    EXPECT_EQ(CorridorClassifier(c.a, c.b, c.k, c.m).Classify(c.x), c.region)
        << c.x.x << "," << c.x.y;
  }
}

TEST(GeometryTest, CorridorShapes) {
  // Entry A=(0,0), B=(0,2), viewer east of it; each degenerate shape with
  // its corner on the line (a zero cross product) and strictly past it. The
  // tests are made in the order of the shapes, so the first that holds wins.
  const MapPoint a = P(0, 0), b = P(0, 2);
  struct Case {
    MapPoint k, m;
    CorridorShape shape;
  } const cases[] = {
      {P(-2, 0), P(-2, 2), CorridorShape::kRegular},
      {P(-3, 0), b, CorridorShape::kBOnOrBeyondExit},          // M equal to B
      {P(-2, 1), P(1, 1), CorridorShape::kBOnOrBeyondExit},    // B beyond K->M
      {a, P(-2, 3), CorridorShape::kAOnOrBeyondExit},          // K equal to A
      {P(1, -1), P(-2, 5), CorridorShape::kAOnOrBeyondExit},   // A beyond K->M
      {P(0, -1), P(-3, 3), CorridorShape::kKOnOrBehindEntry},  // K on A->B
      {P(1, -2), P(-3, 3), CorridorShape::kKOnOrBehindEntry},
      {P(-3, -1), P(0, 3), CorridorShape::kMOnOrBehindEntry},  // M on A->B
      {P(-3, -1), P(1, 4), CorridorShape::kMOnOrBehindEntry},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CorridorClassifier(a, b, c.k, c.m).Shape(), c.shape) << c.k.x << "," << c.k.y;
  }
}

TEST(GeometryTest, CorridorAsideOfLineNeedsStrictSides) {
  const MapPoint a = P(0, 0), b = P(0, 2), k = P(-2, 0), m = P(-2, 2);
  EXPECT_TRUE(CorridorAsideOfLine(P(-5, 5), P(5, 5), k, m, b, a));     // all right of the line
  EXPECT_TRUE(CorridorAsideOfLine(P(5, 5), P(-5, 5), k, m, b, a));     // all left
  EXPECT_FALSE(CorridorAsideOfLine(P(-5, 2), P(5, 2), k, m, b, a));    // M and B on it
  EXPECT_FALSE(CorridorAsideOfLine(P(-1, -5), P(-1, 5), k, m, b, a));  // splits it
  // K alone on the line with the rest strictly left counts as aside.
  EXPECT_TRUE(CorridorAsideOfLine(P(-2, 0), P(0, -1), k, m, b, a));
  // ... but on the right side all four must be strict.
  EXPECT_FALSE(CorridorAsideOfLine(P(-2, 0), P(0, -1), k, P(-1, -2), P(1, -2), P(0, -3)));
}

}  // namespace
}  // namespace zyk::model
