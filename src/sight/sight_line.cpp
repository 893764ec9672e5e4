// Walking a straight line exactly through the sectors of the model.
#include "sight/sight_line.h"

#include <algorithm>
#include <array>

#include "model/geometry.h"
#include "sight/line_blocks.h"

namespace zyk::sight {

namespace {

using model::LineNode;
using model::MapPoint;
using model::PointsEqual;

constexpr std::int64_t kScale = 8;

// A place along the line, n / d with d > 0, in units of Along.
struct Ratio {
  __int128 n;
  __int128 d;
};
bool Less(const Ratio& a, const Ratio& b) { return a.n * b.d < b.n * a.d; }
bool Same(const Ratio& a, const Ratio& b) { return a.n * b.d == b.n * a.d; }

// Positive when p lies left of the line, negative when right.
std::int64_t Side(const ScaledLine& l, MapPoint p) {
  return l.dx * (kScale * p.y - l.uy) - l.dy * (kScale * p.x - l.ux);
}
// How far along the line p lies (the dot product with the direction).
std::int64_t Along(const ScaledLine& l, MapPoint p) {
  return l.dx * (kScale * p.x - l.ux) + l.dy * (kScale * p.y - l.uy);
}

// Where the line crosses p->q, whose ends lie strictly on its two sides.
Ratio Crossing(const ScaledLine& l, MapPoint p, MapPoint q) {
  const __int128 sp = Side(l, p), sq = Side(l, q);
  Ratio r{sp * Along(l, q) - sq * Along(l, p), sp - sq};
  if (r.d < 0) r = {-r.n, -r.d};
  return r;
}

bool SameLine(const TableLine& w, MapPoint a, MapPoint b) {
  return (PointsEqual(w.p1, a) && PointsEqual(w.p2, b)) ||
         (PointsEqual(w.p1, b) && PointsEqual(w.p2, a));
}

// True when every point of the box lies strictly on one side of the line:
// then no line with both ends in it meets the line.
bool StrictlyAside(const ScaledLine& l, const LineBlock& box) {
  // Side(l, p) as a * x + b * y + c.
  const std::int64_t a = -kScale * l.dy, b = kScale * l.dx, c = l.dy * l.ux - l.dx * l.uy;
  const std::int64_t largest =
      a * (a > 0 ? box.maxX : box.minX) + b * (b > 0 ? box.maxY : box.minY) + c;
  if (largest < 0) return true;
  const std::int64_t smallest =
      a * (a > 0 ? box.minX : box.maxX) + b * (b > 0 ? box.minY : box.maxY) + c;
  return smallest > 0;
}

// What the line meets first at or beyond t0 among the lines of one sector:
// `tie` when two lines are met at the same place, `crossesPortal` when the
// first is a portal crossed between its ends beyond t0.
struct Event {
  Ratio at{0, 1};
  bool found = false;
  bool tie = false;
  bool crossesPortal = false;
  const TableLine* line = nullptr;
};

void Consider(Event& e, const Ratio& at, bool crossesPortal, const TableLine* line) {
  if (!e.found || Less(at, e.at)) {
    e = {at, true, false, crossesPortal, line};
  } else if (Same(at, e.at)) {
    e.tie = true;
  }
}

// The sector's line a-b (either way round), through which the line came in
// at t0, is passed over. A line on the walk's line stops it where the two
// first share a point beyond t0; a line whose end lies on it, at that end.
// Blocks of lines that lie wholly on one side of the line are stepped past
// (in a sector with more lines than a block holds).
Event FirstEvent(const LineTable& lines, std::int32_t sector, const ScaledLine& l, MapPoint a,
                 MapPoint b, const Ratio& t0) {
  Event e;
  const TableLine* begin = lines.Begin(sector);
  const TableLine* end = lines.End(sector);
  const bool many = static_cast<std::size_t>(end - begin) > kLinesPerBlock;
  VisitBlocks<true>(
      begin, end, many ? lines.Blocks(sector) : nullptr,
      [&](const LineBlock& box) { return StrictlyAside(l, box); },
      [&](const TableLine& w) {
        if (SameLine(w, a, b)) return true;
        const std::int64_t sp = Side(l, w.p1), sq = Side(l, w.p2);
        if (sp == 0 && sq == 0) {
          const std::int64_t tp = Along(l, w.p1), tq = Along(l, w.p2);
          const Ratio hi{std::max(tp, tq), 1}, lo{std::min(tp, tq), 1};
          if (Less(t0, hi)) Consider(e, Less(lo, t0) ? t0 : lo, false, &w);
        } else if (sp == 0 || sq == 0) {
          const Ratio at{Along(l, sp == 0 ? w.p1 : w.p2), 1};
          if (!Less(at, t0)) Consider(e, at, false, &w);
        } else if ((sp > 0) != (sq > 0)) {
          const Ratio at = Crossing(l, w.p1, w.p2);
          if (!Less(at, t0)) Consider(e, at, lines.Into(w) != -1 && !Same(at, t0), &w);
        }
        return true;
      });
  return e;
}

// Follows the line from sector `cur`, entered across a->b at t0, appending
// each sector it passes through. The number of sectors bounds the walk
// (a level whose lines cross could otherwise send it round forever).
void Walk(const LineTable& lines, std::int32_t cur, MapPoint a, MapPoint b, Ratio t0,
          const ScaledLine& l, std::vector<std::int32_t>& out) {
  for (std::int32_t guard = 0; guard <= lines.Sectors(); ++guard) {
    out.push_back(cur);
    const Event e = FirstEvent(lines, cur, l, a, b, t0);
    if (!e.found || e.tie || !e.crossesPortal) return;
    a = e.line->p1;
    b = e.line->p2;
    t0 = e.at;
    cur = lines.Into(*e.line);
  }
}

std::int64_t MaxNorm(std::int64_t x, std::int64_t y) {
  return std::max(x < 0 ? -x : x, y < 0 ? -y : y);
}

}  // namespace

bool LineThroughWindow(MapPoint nearLeft, MapPoint nearRight, MapPoint farLeft, MapPoint farRight,
                       ScaledLine& line) {
  const std::int64_t d1x = farRight.x - nearLeft.x, d1y = farRight.y - nearLeft.y;
  const std::int64_t d2x = farLeft.x - nearRight.x, d2y = farLeft.y - nearRight.y;
  const std::int64_t n1 = MaxNorm(d1x, d1y), n2 = MaxNorm(d2x, d2y);
  if (n1 == 0 || n2 == 0) return false;
  // The direction halfway between the two extreme lines' directions, each
  // scaled to 2^15; through the crossing of the two extreme lines when it
  // lies within the map's range, else through the middle of the near points.
  constexpr std::int64_t kUnit = std::int64_t{1} << 15;
  line.dx = d1x * kUnit / n1 + d2x * kUnit / n2;
  line.dy = d1y * kUnit / n1 + d2y * kUnit / n2;
  if (line.dx == 0 && line.dy == 0) return false;
  const std::int64_t denom = d1x * d2y - d1y * d2x;
  if (denom != 0) {
    const std::int64_t cx = nearRight.x - nearLeft.x, cy = nearRight.y - nearLeft.y;
    const __int128 num = cx * d2y - cy * d2x;  // lambda = num / denom along d1
    const __int128 x = kScale * nearLeft.x * __int128{denom} + kScale * num * d1x;
    const __int128 y = kScale * nearLeft.y * __int128{denom} + kScale * num * d1y;
    const __int128 limit = __int128{1} << 19;
    const __int128 ad = denom < 0 ? -__int128{denom} : __int128{denom};
    const __int128 ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
    if (ax < limit * ad && ay < limit * ad) {
      line.ux = static_cast<std::int64_t>(x / denom);
      line.uy = static_cast<std::int64_t>(y / denom);
      return true;
    }
  }
  line.ux = kScale / 2 * (nearLeft.x + nearRight.x);
  line.uy = kScale / 2 * (nearLeft.y + nearRight.y);
  return true;
}

bool PortalsComeInTwins(const model::SectorTable& sectors) {
  // (from, to, p1, p2) of every portal, and of every portal's twin.
  using Key = std::array<std::int32_t, 6>;
  std::vector<Key> portals, twins;
  for (std::int32_t s = 0; s < sectors.Count(); ++s) {
    for (const LineNode* p = sectors[s].portals; p != nullptr; p = p->next) {
      portals.push_back({s, p->sector, p->p1.x, p->p1.y, p->p2.x, p->p2.y});
      twins.push_back({p->sector, s, p->p2.x, p->p2.y, p->p1.x, p->p1.y});
    }
  }
  std::sort(portals.begin(), portals.end());
  std::sort(twins.begin(), twins.end());
  return portals == twins;
}

bool SectorsAlongLine(const LineTable& lines, std::int32_t from, std::int32_t into, MapPoint p1,
                      MapPoint p2, const ScaledLine& line, std::vector<std::int32_t>& out) {
  const std::int64_t s1 = Side(line, p1), s2 = Side(line, p2);
  if (s1 == 0 || s2 == 0 || (s1 > 0) == (s2 > 0)) return false;
  // The line must run from the right of p1->p2 (from) to its left (into).
  const std::int64_t ex = p2.x - p1.x, ey = p2.y - p1.y;
  if (ex * line.dy - ey * line.dx <= 0) return false;
  const Ratio at = Crossing(line, p1, p2);
  Walk(lines, into, p1, p2, at, line, out);
  const ScaledLine back{line.ux, line.uy, -line.dx, -line.dy};
  Walk(lines, from, p1, p2, {-at.n, at.d}, back, out);
  return true;
}

}  // namespace zyk::sight
