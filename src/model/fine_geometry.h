// Exact predicates on points in fine units, for segments that need not end on map points.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/sector_locator.h"

namespace zyk::model {

// Fine coordinates given to the predicates below stay within this bound
// (a little more than the 16-bit map in each direction), so that every
// cross product fits 64 bits.
inline constexpr std::int64_t kFineLimit = std::int64_t{40000} * kFineScale;

inline bool WithinFineLimit(FinePoint p) {
  return p.x >= -kFineLimit && p.x <= kFineLimit && p.y >= -kFineLimit && p.y <= kFineLimit;
}

inline bool FinePointsEqual(FinePoint a, FinePoint b) { return a.x == b.x && a.y == b.y; }

// (Q - P) x (R - P): positive when R lies left of P->Q, zero when collinear.
inline std::int64_t FineCross(FinePoint p, FinePoint q, FinePoint r) {
  return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// True when X, known to lie on the line through A and B, lies on the
// closed segment A-B (A = B allowed).
inline bool WithinBox(FinePoint a, FinePoint b, FinePoint x) {
  return std::min(a.x, b.x) <= x.x && x.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= x.y &&
         x.y <= std::max(a.y, b.y);
}

// True when the closed segments A-B and C-D share a point; either may be a
// single point. A zero cross product counts as touching.
inline bool SegmentsMeet(FinePoint a, FinePoint b, FinePoint c, FinePoint d) {
  if (FinePointsEqual(a, b)) return FineCross(c, d, a) == 0 && WithinBox(c, d, a);
  if (FinePointsEqual(c, d)) return FineCross(a, b, c) == 0 && WithinBox(a, b, c);
  const std::int64_t o1 = FineCross(a, b, c), o2 = FineCross(a, b, d);
  if (o1 == 0 && o2 == 0) {
    // Collinear: the segments meet where their boxes overlap.
    return std::max(std::min(a.x, b.x), std::min(c.x, d.x)) <=
               std::min(std::max(a.x, b.x), std::max(c.x, d.x)) &&
           std::max(std::min(a.y, b.y), std::min(c.y, d.y)) <=
               std::min(std::max(a.y, b.y), std::max(c.y, d.y));
  }
  if ((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0)) return false;
  const std::int64_t o3 = FineCross(c, d, a), o4 = FineCross(c, d, b);
  return !((o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0));
}

// The fine point of a map point.
inline FinePoint FineOf(MapPoint p) { return {p.x * kFineScale, p.y * kFineScale}; }

}  // namespace zyk::model
