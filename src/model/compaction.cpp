// Line-list compaction: joining collinear portal pieces, then appending portals to walls.
#include "model/compaction.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace zyk::model {

namespace {

std::uint32_t PointKey(MapPoint p) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.x)) |
         (static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.y)) << 16);
}

// The same key for a line whichever way it runs.
std::uint64_t SegmentKey(MapPoint a, MapPoint b) {
  const std::uint64_t ka = PointKey(a), kb = PointKey(b);
  return ka < kb ? (ka << 32) | kb : (kb << 32) | ka;
}

// For every vertex, how many distinct lines of the level end there (a
// portal and its twin are one line).
class JunctionCounts {
 public:
  explicit JunctionCounts(const SectorTable& sectors) {
    for (std::int32_t s = 0; s < sectors.Count(); ++s) {
      for (const LineNode* lists : {sectors[s].walls, sectors[s].portals}) {
        for (const LineNode* n = lists; n != nullptr; n = n->next) AddLine(n->p1, n->p2);
      }
    }
    for (const SelfLine& line : sectors.selfLines) AddLine(line.p1, line.p2);
    std::sort(ends_.begin(), ends_.end());
    ends_.erase(std::unique(ends_.begin(), ends_.end()), ends_.end());
  }

  // Number of distinct lines with an end at p.
  std::size_t LinesEndingAt(MapPoint p) const {
    const std::uint32_t key = PointKey(p);
    auto lo = std::lower_bound(ends_.begin(), ends_.end(), End{key, 0});
    std::size_t count = 0;
    for (; lo != ends_.end() && lo->point == key; ++lo) ++count;
    return count;
  }

 private:
  struct End {
    std::uint32_t point;
    std::uint64_t segment;
    bool operator<(const End& o) const {
      return point != o.point ? point < o.point : segment < o.segment;
    }
    bool operator==(const End& o) const { return point == o.point && segment == o.segment; }
  };
  void AddLine(MapPoint a, MapPoint b) {
    const std::uint64_t seg = SegmentKey(a, b);
    ends_.push_back({PointKey(a), seg});
    ends_.push_back({PointKey(b), seg});
  }
  std::vector<End> ends_;
};

// Cross product sign test for collinearity, exact in 64 bits.
bool Collinear(MapPoint p, MapPoint q, MapPoint r) {
  const std::int64_t v = (std::int64_t{q.x} - p.x) * (std::int64_t{r.y} - p.y) -
                         (std::int64_t{q.y} - p.y) * (std::int64_t{r.x} - p.x);
  return v == 0;
}

}  // namespace

void CompactLineLists(SectorTable& sectors) { CompactLineLists(sectors, CompactionOptions{}); }

void CompactLineLists(SectorTable& sectors, const CompactionOptions& options) {
  std::optional<JunctionCounts> junctions;
  if (options.keepJunctions) junctions.emplace(sectors);
  // Only the two pieces themselves may end at the shared point.
  auto mayJoinAt = [&](MapPoint shared) {
    return !junctions || junctions->LinesEndingAt(shared) <= 2;
  };

  // Pass 1: join each portal with the collinear pieces to the same sector
  // that continue it at either end; the joined portal keeps its place.
  for (std::int32_t s = 0; s < sectors.Count(); ++s) {
    for (LineNode* p = sectors[s].portals; p != nullptr; p = p->next) {
      LineNode* r = p;
      while (LineNode* n = r->next) {
        if (n->sector == p->sector && PointsEqual(n->p1, p->p2) && Collinear(p->p1, p->p2, n->p2) &&
            mayJoinAt(p->p2)) {
          p->p2 = n->p2;
        } else if (n->sector == p->sector && PointsEqual(n->p2, p->p1) &&
                   Collinear(n->p1, p->p1, p->p2) && mayJoinAt(p->p1)) {
          p->p1 = n->p1;
        } else {
          r = n;
          continue;
        }
        r->next = n->next;
        sectors.Dispose(n);
        r = p;
      }
    }
  }
  // Pass 2: every sector's walls list goes on with its portals.
  for (std::int32_t s = 0; s < sectors.Count(); ++s) {
    SectorRecord& record = sectors[s];
    if (record.walls == nullptr) {
      record.walls = record.portals;
      continue;
    }
    LineNode* last = record.walls;
    while (last->next != nullptr) last = last->next;
    last->next = record.portals;
  }
}

}  // namespace zyk::model
