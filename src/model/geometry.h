// Exact integer predicates on map points that decide every test of the sight search.
#pragma once

#include <cstdint>

#include "model/map_point.h"

namespace zyk::model {

// (Q - P) x (R - P) in 64-bit arithmetic, exact for all 16-bit coordinates.
// Positive: R lies left of the directed line P->Q (P, Q, R counter-clockwise);
// negative: right of it; zero: the three points are collinear.
inline std::int64_t Cross(MapPoint p, MapPoint q, MapPoint r) {
  const std::int64_t px = p.x, py = p.y;
  return (q.x - px) * (r.y - py) - (q.y - py) * (r.x - px);
}

// Squared distance between P and Q in 64-bit arithmetic; zero only for equal points.
inline std::int64_t DistanceSquared(MapPoint p, MapPoint q) {
  const std::int64_t dx = std::int64_t{q.x} - p.x;
  const std::int64_t dy = std::int64_t{q.y} - p.y;
  return dx * dx + dy * dy;
}

// True when X lies inside or on the boundary of the clockwise triangle
// T1, T2, T3. A zero cross product (X on an edge's line) counts as inside; a
// counter-clockwise triangle contains only points on its boundary lines.
inline bool PointInTriangle(MapPoint t1, MapPoint t2, MapPoint t3, MapPoint x) {
  return Cross(t1, t2, x) <= 0 && Cross(t2, t3, x) <= 0 && Cross(t3, t1, x) <= 0;
}

// The directed line from `from` to `to` as a function of a point X whose value
// is Cross(from, to, X) exactly: positive when X lies left of from->to, zero
// on the line. Evaluating it costs two multiplications, so a test against one
// line repeated for many points is cheaper through it.
struct LineEquation {
  std::int64_t a = 0;
  std::int64_t b = 0;
  std::int64_t c = 0;
  LineEquation() = default;
  LineEquation(MapPoint from, MapPoint to)
      : a(std::int64_t{from.y} - to.y),
        b(std::int64_t{to.x} - from.x),
        c((std::int64_t{to.y} - from.y) * from.x - (std::int64_t{to.x} - from.x) * from.y) {}
  std::int64_t operator()(MapPoint x) const { return a * x.x + b * x.y + c; }
};

// The nine regions of the plane around the corridor entered through A->B
// (A left, B right, seen from the viewer) and left through K->M: three rows
// (beyond the exit line K->M, between the two lines, behind the entry line
// A->B), each cut into three columns (left of the corridor, inside it, right
// of it). kBetweenInside is the corridor itself. The regions are declared in
// row order, left to right, and compare in that order.
enum class CorridorRegion : std::uint8_t {
  kBeyondLeft,
  kBeyondInside,
  kBeyondRight,
  kBetweenLeft,
  kBetweenInside,
  kBetweenRight,
  kBehindLeft,
  kBehindInside,
  kBehindRight,
};

// A key for a switch over a pair of regions, so that a table of decisions on
// walls reads as region names: `case RegionPair(kBeyondLeft, kBetweenInside):`.
// Distinct pairs have distinct keys.
constexpr int RegionPair(CorridorRegion first, CorridorRegion second) {
  return static_cast<int>(first) * 16 + static_cast<int>(second);
}

// The shape of a corridor A->B ... K->M, found by testing its corners in the
// order below. In the four degenerate shapes a corner lies on or past the
// opposite end line, so the side line through it (A->K or B->M) runs along an
// end line or backwards and bounds nothing: the classifier uses the other
// side line only. A corner on the end line (zero cross product) counts as
// degenerate.
enum class CorridorShape : std::uint8_t {
  kBOnOrBeyondExit,   // B lies on the exit line K->M or beyond it
  kAOnOrBeyondExit,   // A lies on the exit line K->M or beyond it
  kKOnOrBehindEntry,  // K lies on the entry line A->B or behind it
  kMOnOrBehindEntry,  // M lies on the entry line A->B or behind it
  kRegular,           // every corner lies strictly on its proper side
};

// The region of points X in the corridor A, B, K, M, with the tests on the
// corners alone made once. Four tests place X, each through one line:
//   inside the left boundary:  X strictly right of A->K;
//   past the right boundary:   X on or right of B->M;
//   before the exit:           X on or right of K->M;
//   behind the entry:          X strictly right of A->B.
// So a zero cross product puts X on the left boundary in the left column, on
// the right boundary in the right column, and on K->M or A->B between the
// lines. In the regular corridor the row counts the end lines X is before
// or behind, and the column the side lines X is inside or past (a point
// outside both side lines, which happens where they cross, counts as
// inside). A degenerate corridor uses one side line only and places X by a
// table of its own.
class CorridorClassifier {
 public:
  CorridorClassifier(MapPoint a, MapPoint b, MapPoint k, MapPoint m)
      : ak_(a, k), bm_(b, m), km_(k, m), ab_(a, b), shape_(ShapeOf(a, b, k, m)) {}

  CorridorShape Shape() const { return shape_; }

  CorridorRegion Classify(MapPoint x) const {
    using enum CorridorRegion;
    const int beforeExit = km_(x) <= 0 ? 1 : 0;
    const int behindEntry = ab_(x) < 0 ? 1 : 0;
    switch (shape_) {
      case CorridorShape::kBOnOrBeyondExit: {
        // [behind the entry][before the exit][inside the left boundary]
        static constexpr CorridorRegion kRegions[2][2][2] = {
            {{kBeyondLeft, kBeyondInside}, {kBetweenLeft, kBetweenInside}},
            {{kBetweenLeft, kBehindRight}, {kBehindLeft, kBehindInside}}};
        return kRegions[behindEntry][beforeExit][InsideLeft(x)];
      }
      case CorridorShape::kAOnOrBeyondExit: {
        // [behind the entry][before the exit][past the right boundary]
        static constexpr CorridorRegion kRegions[2][2][2] = {
            {{kBeyondLeft, kBeyondInside}, {kBetweenInside, kBetweenRight}},
            {{kBehindLeft, kBetweenInside}, {kBehindInside, kBehindRight}}};
        return kRegions[behindEntry][beforeExit][PastRight(x)];
      }
      case CorridorShape::kKOnOrBehindEntry: {
        // [behind the entry][before the exit][past the right boundary]
        static constexpr CorridorRegion kRegions[2][2][2] = {
            {{kBeyondLeft, kBeyondRight}, {kBetweenInside, kBetweenRight}},
            {{kBehindLeft, kBetweenInside}, {kBehindInside, kBehindRight}}};
        return kRegions[behindEntry][beforeExit][PastRight(x)];
      }
      case CorridorShape::kMOnOrBehindEntry: {
        // [behind the entry][before the exit][inside the left boundary]
        static constexpr CorridorRegion kRegions[2][2][2] = {
            {{kBeyondLeft, kBeyondInside}, {kBetweenLeft, kBetweenInside}},
            {{kBetweenInside, kBeyondRight}, {kBehindInside, kBehindRight}}};
        return kRegions[behindEntry][beforeExit][InsideLeft(x)];
      }
      case CorridorShape::kRegular:
        break;
    }
    // [end lines X is before or behind][side lines X is inside or past]
    static constexpr CorridorRegion kRegions[3][3] = {{kBeyondLeft, kBeyondInside, kBeyondRight},
                                                      {kBetweenLeft, kBetweenInside, kBetweenRight},
                                                      {kBehindLeft, kBehindInside, kBehindRight}};
    return kRegions[beforeExit + behindEntry][InsideLeft(x) + PastRight(x)];
  }

  // Cross(A, B, X): negative when X lies strictly behind the entry line.
  std::int64_t EntrySide(MapPoint x) const { return ab_(x); }

 private:
  static CorridorShape ShapeOf(MapPoint a, MapPoint b, MapPoint k, MapPoint m) {
    if (Cross(k, m, b) >= 0) return CorridorShape::kBOnOrBeyondExit;
    if (Cross(k, m, a) >= 0) return CorridorShape::kAOnOrBeyondExit;
    if (Cross(a, b, k) <= 0) return CorridorShape::kKOnOrBehindEntry;
    if (Cross(a, b, m) <= 0) return CorridorShape::kMOnOrBehindEntry;
    return CorridorShape::kRegular;
  }
  int InsideLeft(MapPoint x) const { return ak_(x) < 0 ? 1 : 0; }
  int PastRight(MapPoint x) const { return bm_(x) <= 0 ? 1 : 0; }

  LineEquation ak_, bm_, km_, ab_;
  CorridorShape shape_;
};

// True when the four corridor corners K, M, B, A all lie strictly on one side
// of the line through W1 and W2. A zero cross product (a corner on the line)
// makes it false, except for K alone on the line with M, B, A strictly left.
inline bool CorridorAsideOfLine(MapPoint w1, MapPoint w2, MapPoint k, MapPoint m, MapPoint b,
                                MapPoint a) {
  if (Cross(w1, w2, k) < 0) {
    return Cross(w1, w2, m) < 0 && Cross(w1, w2, b) < 0 && Cross(w1, w2, a) < 0;
  }
  return Cross(w1, w2, m) > 0 && Cross(w1, w2, b) > 0 && Cross(w1, w2, a) > 0;
}

// CorridorAsideOfLine with the line through W1 and W2 given by its equation.
inline bool CorridorAsideOfLine(const LineEquation& w, MapPoint k, MapPoint m, MapPoint b,
                                MapPoint a) {
  if (w(k) < 0) return w(m) < 0 && w(b) < 0 && w(a) < 0;
  return w(m) > 0 && w(b) > 0 && w(a) > 0;
}

}  // namespace zyk::model
