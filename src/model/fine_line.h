// Straight lines in fine coordinates with 128-bit coefficients: blends, shifts, meeting points.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "model/fine_geometry.h"

namespace zyk::model {

// The line a x + b y + c = 0 over fine coordinates, directed along (b, -a):
// Value(X) is positive when X lies left of it. The lines built here from
// points within kFineLimit, blended with weights below 2^20, keep every
// product below 2^120.
struct FineLine {
  __int128 a = 0;
  __int128 b = 0;
  __int128 c = 0;

  __int128 Value(FinePoint x) const { return a * x.x + b * x.y + c; }
  bool Degenerate() const { return a == 0 && b == 0; }
  // The larger of |a| and |b|: the line's direction measured in the maximum norm.
  __int128 Span() const { return std::max(a < 0 ? -a : a, b < 0 ? -b : b); }
};

// The line from p to q: Value(X) = FineCross(p, q, X).
inline FineLine LineThrough(FinePoint p, FinePoint q) {
  return {p.y - q.y, q.x - p.x,
          static_cast<__int128>(q.y - p.y) * p.x - static_cast<__int128>(q.x - p.x) * p.y};
}

// w1 l1 + w2 l2: with positive weights, a point on the left of (or on) both
// lines lies on the left of (or on) the blend, and it lies on the blend
// only when it lies on both; the blend passes through the crossing of l1
// and l2, its direction between theirs.
inline FineLine Blend(const FineLine& l1, std::int64_t w1, const FineLine& l2, std::int64_t w2) {
  return {l1.a * w1 + l2.a * w2, l1.b * w1 + l2.b * w2, l1.c * w1 + l2.c * w2};
}

// The parallel line moved by about `distance` fine units (between
// distance / sqrt(2) and distance) to the right of l, or to its left for a
// negative distance.
inline FineLine Shifted(const FineLine& l, std::int64_t distance) {
  return {l.a, l.b, l.c + l.Span() * distance};
}

// num / den rounded to the nearest integer (halves away from zero), den != 0.
inline __int128 RoundDiv(__int128 num, __int128 den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

// floor(num / den), den > 0.
inline __int128 FloorDiv128(__int128 num, __int128 den) {
  const __int128 q = num / den;
  return (num % den != 0 && num < 0) ? q - 1 : q;
}

// The point where l and g cross, rounded to fine units; none when they are
// parallel or the point lies beyond kFineLimit. l may be a blend (weights
// below 2^20) and g a line through two points, possibly shifted by a few
// map units.
inline std::optional<FinePoint> Meet(const FineLine& l, const FineLine& g) {
  const __int128 den = l.a * g.b - g.a * l.b;
  if (den == 0) return std::nullopt;
  const __int128 x = RoundDiv(l.b * g.c - g.b * l.c, den);
  const __int128 y = RoundDiv(l.c * g.a - g.c * l.a, den);
  if (x > kFineLimit || x < -kFineLimit || y > kFineLimit || y < -kFineLimit) return std::nullopt;
  return FinePoint{static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)};
}

// The nearest point whose x is a multiple of `grid` and whose y is an odd
// multiple of it (grid >= 1 dividing kFineScale / 2): such a y is never a
// whole number of map units, so a ray from the point meets no vertex.
inline FinePoint OnGrid(FinePoint p, std::int64_t grid) {
  const std::int64_t x = static_cast<std::int64_t>(RoundDiv(p.x, grid)) * grid;
  const std::int64_t y = (2 * static_cast<std::int64_t>(FloorDiv128(p.y, 2 * grid)) + 1) * grid;
  return {x, y};
}

}  // namespace zyk::model
