// Exact integer predicates on map points that decide every test of the sight search.
#pragma once

#include <cstdint>

#include "model/map_point.h"

namespace zyk::model {

// (Q - P) x (R - P) in 64-bit arithmetic, exact for all 16-bit coordinates.
// Positive: R lies left of the directed line P->Q (P, Q, R counter-clockwise);
// negative: right of it; zero: the three points are collinear.
inline std::int64_t Cross(MapPoint p, MapPoint q, MapPoint r) {
  const std::int64_t px = p.x, py = p.y, qx = q.x, qy = q.y, rx = r.x, ry = r.y;
  return px * (qy - ry) + py * (rx - qx) + qx * ry - qy * rx;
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

// Region of X in the corridor entered through A->B (A left, B right, seen
// from the viewer) and left through K->M: 1..3 beyond K->M (left, inside,
// right), 4..6 between the two lines, 7..9 behind A->B, in the regular
// corridor. A zero cross product puts X on a boundary: the left boundary
// counts as left, the right boundary as right, K->M and A->B as between.
// Degenerate corridors (exit corners on or behind the entry corners) use
// reduced formulas that measure only the boundaries still meaningful.
inline int ClassifyPoint(MapPoint a, MapPoint b, MapPoint k, MapPoint m, MapPoint x) {
  const int insideLeft = Cross(a, k, x) < 0 ? 1 : 0;
  const int outsideRight = Cross(b, m, x) <= 0 ? 1 : 0;
  const int beforeExit = Cross(k, m, x) <= 0 ? 1 : 0;
  const int behindEntry = Cross(a, b, x) < 0 ? 1 : 0;
  if (Cross(b, m, k) <= 0) {
    const int code = 1 + insideLeft + 3 * beforeExit + 3 * behindEntry;
    return (code == 5 && Cross(m, k, x) < 0) ? 9 : code;
  }
  if (Cross(a, m, k) <= 0) {
    const int code = 1 + outsideRight + 4 * beforeExit + 3 * behindEntry;
    return code == 4 ? 7 : code;
  }
  if (Cross(b, k, a) <= 0) {
    const int code = 1 + outsideRight + 4 * beforeExit + 3 * behindEntry;
    return code == 4 ? 7 : (code == 2 ? 3 : code);
  }
  if (Cross(a, b, m) <= 0) {
    const int code = 1 + insideLeft + 3 * beforeExit + 4 * behindEntry;
    return code == 6 ? 3 : code;
  }
  return 1 + insideLeft + outsideRight + 3 * beforeExit + 3 * behindEntry;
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

// ClassifyPoint for one corridor A, B, K, M and many points X: the tests on
// the corners alone are made once. Classify(X) == ClassifyPoint(A, B, K, M, X)
// for every X.
class CorridorClassifier {
 public:
  CorridorClassifier(MapPoint a, MapPoint b, MapPoint k, MapPoint m)
      : ak_(a, k), bm_(b, m), km_(k, m), ab_(a, b), mk_(m, k) {
    if (Cross(b, m, k) <= 0) {
      rule_ = 1;
    } else if (Cross(a, m, k) <= 0) {
      rule_ = 2;
    } else if (Cross(b, k, a) <= 0) {
      rule_ = 3;
    } else if (Cross(a, b, m) <= 0) {
      rule_ = 4;
    } else {
      rule_ = 5;
    }
  }

  int Classify(MapPoint x) const {
    const int beforeExit = km_(x) <= 0 ? 1 : 0;
    const int behindEntry = ab_(x) < 0 ? 1 : 0;
    switch (rule_) {
      case 1: {
        const int code = 1 + (ak_(x) < 0 ? 1 : 0) + 3 * beforeExit + 3 * behindEntry;
        return (code == 5 && mk_(x) < 0) ? 9 : code;
      }
      case 2: {
        const int code = 1 + (bm_(x) <= 0 ? 1 : 0) + 4 * beforeExit + 3 * behindEntry;
        return code == 4 ? 7 : code;
      }
      case 3: {
        const int code = 1 + (bm_(x) <= 0 ? 1 : 0) + 4 * beforeExit + 3 * behindEntry;
        return code == 4 ? 7 : (code == 2 ? 3 : code);
      }
      case 4: {
        const int code = 1 + (ak_(x) < 0 ? 1 : 0) + 3 * beforeExit + 4 * behindEntry;
        return code == 6 ? 3 : code;
      }
      default:
        return 1 + (ak_(x) < 0 ? 1 : 0) + (bm_(x) <= 0 ? 1 : 0) + 3 * beforeExit +
               3 * behindEntry;
    }
  }

  // Cross(A, B, X): negative when X lies strictly behind the entry line.
  std::int64_t EntrySide(MapPoint x) const { return ab_(x); }

 private:
  LineEquation ak_, bm_, km_, ab_, mk_;
  int rule_ = 5;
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
