// Exact ray casting over the level's lines to find a point's sector.
#include "model/sector_locator.h"

#include <algorithm>
#include <cstdlib>

namespace zyk::model {

void SectorLocator::Add(model::MapPoint p1, model::MapPoint p2, std::int32_t rightSector) {
  lines_.push_back(
      {p1.x * kFineScale, p1.y * kFineScale, p2.x * kFineScale, p2.y * kFineScale, rightSector});
}

void SectorLocator::AddSectorLines(const model::SectorTable& sectors) {
  for (std::int32_t s = 0; s < sectors.Count(); ++s) {
    for (const model::LineNode* n = sectors[s].walls; n != nullptr; n = n->next)
      Add(n->p1, n->p2, s);
  }
}

std::int32_t SectorLocator::Locate(FinePoint p) const {
  // Nearest crossing so far as the fraction num/den (den > 0) of the
  // distance along the ray.
  __int128 bestNum = 0, bestDen = 1;
  std::int32_t best = -1;
  bool found = false;
  bool bestRight = false;
  for (const Line& l : lines_) {
    const bool up = l.y1 < l.y2;
    const std::int64_t lo = up ? l.y1 : l.y2, hi = up ? l.y2 : l.y1;
    if (p.y < lo || p.y > hi || lo == hi) continue;
    const std::int64_t side = (l.x2 - l.x1) * (p.y - l.y1) - (l.y2 - l.y1) * (p.x - l.x1);
    if (side == 0) return -2;               // p on the line (or its extension within the y-range)
    if (p.y == lo || p.y == hi) return -2;  // the ray meets a vertex
    // Crossing at x = x1 + (p.y - y1)(x2 - x1)/(y2 - y1); distance t = x - p.x.
    std::int64_t den = l.y2 - l.y1;
    __int128 num =
        static_cast<__int128>(l.x1 - p.x) * den + static_cast<__int128>(p.y - l.y1) * (l.x2 - l.x1);
    if (den < 0) {
      den = -den;
      num = -num;
    }
    if (num <= 0) continue;  // behind the point (num = 0 was caught as side = 0)
    const bool right = side < 0;
    const __int128 lhs = num * bestDen, rhs = bestNum * den;
    if (!found || lhs < rhs || (lhs == rhs && right && !bestRight)) {
      found = true;
      bestNum = num;
      bestDen = den;
      best = l.sector;
      bestRight = right;
    }
  }
  return bestRight ? best : -1;
}

FinePoint SectorLocator::Beside(model::MapPoint a, model::MapPoint b, bool right) {
  const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
  const std::int64_t span = std::max(std::llabs(dx), std::llabs(dy));
  FinePoint p{(std::int64_t{a.x} + b.x) * kFineScale / 2,
              (std::int64_t{a.y} + b.y) * kFineScale / 2};
  if (span != 0) {
    // The right-hand normal (dy, -dx), scaled so its larger part is 1/8 unit.
    const std::int64_t sign = right ? 1 : -1;
    p.x += sign * dy * (kFineScale / 8) / span;
    p.y += sign * -dx * (kFineScale / 8) / span;
  }
  if (p.y % kFineScale == 0) p.y += 1;
  return p;
}

}  // namespace zyk::model
