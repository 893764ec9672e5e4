// Preprocessing: sector groups, the wall filter and the representatives of merged sectors.
#include "reject/preprocess.h"

#include <utility>

#include "model/geometry.h"
#include "model/sector_ops.h"

namespace zyk::reject {

namespace {

using model::CorridorClassifier;
using model::CorridorRegion;
using model::Cross;
using model::LineNode;
using model::MapPoint;
using model::RegionPair;
using model::SectorRecord;
using model::SectorTable;

bool StandsForItself(const SectorRecord& s) { return s.mergedInto == -1; }

// The first neighbour of sector i that pass 1 absorbs, or -1. Only the last
// portal of a run leading to the same sector is looked at (the others would
// give the same answer).
std::int32_t OpenNeighbour(const SectorTable& sectors, std::int32_t i) {
  for (const LineNode* n = sectors[i].portals; n != nullptr; n = n->next) {
    if (n->next != nullptr && n->next->sector == n->sector) continue;
    const std::int32_t h = n->sector;
    const SectorRecord& far = sectors[h];
    if (h != i && far.mergeable && StandsForItself(far) && far.walls == nullptr) return h;
  }
  return -1;
}

// Pass 1: sectors bounded by two-sided lines alone join a neighbour. After
// each merge the walk starts again at the head of the changed list.
void AbsorbOpenNeighbours(SectorTable& sectors) {
  for (std::int32_t i = 0; i < sectors.Count(); ++i) {
    if (!sectors[i].mergeable || !StandsForItself(sectors[i])) continue;
    for (std::int32_t h = OpenNeighbour(sectors, i); h >= 0; h = OpenNeighbour(sectors, i)) {
      model::MergeSector(sectors, h, i);
    }
  }
}

// The first neighbour of sector i, in portal order, that fits into i's group
// without making it larger than `level`, or -1.
std::int32_t GroupCandidate(const SectorTable& sectors, std::int32_t i, int level) {
  const int size = sectors[i].groupSize;
  for (const LineNode* n = sectors[i].portals; n != nullptr; n = n->next) {
    const std::int32_t h = n->sector;
    if (h != i && sectors[h].mergeable && size + sectors[h].groupSize <= level) return h;
  }
  return -1;
}

// Pass 2: groups of at most `level` sectors. Sizes start again at 1, so the
// sectors absorbed in pass 1 do not count.
void FormGroups(SectorTable& sectors, int level) {
  for (std::int32_t i = 0; i < sectors.Count(); ++i) sectors[i].groupSize = 1;
  for (std::int32_t i = 0; i < sectors.Count(); ++i) {
    if (!sectors[i].mergeable || !StandsForItself(sectors[i])) continue;
    for (std::int32_t h = GroupCandidate(sectors, i, level); h >= 0;
         h = GroupCandidate(sectors, i, level)) {
      model::MergeSector(sectors, h, i);
    }
  }
}

// Pass 4: every merged sector names the end of its chain of merges. A cycle
// (only option-file merges can make one) is followed at most once around and
// left as it is.
void PointAtRepresentatives(SectorTable& sectors) {
  const std::int32_t count = sectors.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    SectorRecord& s = sectors[i];
    if (s.mergedInto < 0) continue;
    s.portals = nullptr;
    s.walls = nullptr;
    for (std::int32_t steps = 0; steps < count && sectors[s.mergedInto].mergedInto >= 0; ++steps) {
      s.mergedInto = sectors[s.mergedInto].mergedInto;
    }
  }
}

}  // namespace

void Preprocess(SectorTable& sectors, std::uint8_t preprocessLevel) {
  AbsorbOpenNeighbours(sectors);
  if (preprocessLevel > 1) FormGroups(sectors, preprocessLevel);
  for (std::int32_t i = 0; i < sectors.Count(); ++i) {
    sectors[i].walls = FilterWalls(sectors, sectors[i].walls, sectors[i].portals);
  }
  PointAtRepresentatives(sectors);
}

LineNode* FilterWalls(SectorTable& sectors, LineNode* walls, const LineNode* portals) {
  LineNode** link = &walls;
  while (*link != nullptr) {
    LineNode* wall = *link;
    bool keep = false;
    for (const LineNode* p = portals; p != nullptr && !keep; p = p->next) {
      for (const LineNode* q = p->next; q != nullptr && !keep; q = q->next) {
        keep = WallMayBlock(*wall, *p, *q);
      }
    }
    if (keep) {
      link = &wall->next;
    } else {
      *link = wall->next;
      sectors.Dispose(wall);
    }
  }
  return walls;
}

bool WallMayBlock(const LineNode& wall, const LineNode& p, const LineNode& q) {
  // P on Q's line or beyond it: no sight line crosses the sector from P to Q.
  if (Cross(p.p1, q.p1, q.p2) >= 0 && Cross(p.p2, q.p1, q.p2) >= 0) return false;

  // The corridor is entered through P walked backwards (its left end first,
  // as the viewer sees it) and left through Q. The wall's ends are taken in
  // region order: A in region r1, B in r2, r1 not after r2.
  const CorridorClassifier corridor(p.p2, p.p1, q.p1, q.p2);
  CorridorRegion r1 = corridor.Classify(wall.p1);
  CorridorRegion r2 = corridor.Classify(wall.p2);
  MapPoint a = wall.p1;
  MapPoint b = wall.p2;
  if (r2 < r1) {
    std::swap(r1, r2);
    std::swap(a, b);
  }

  // An end inside the corridor always blocks, and so does a wall reaching
  // into it from beside or beyond it. A wall whose ends lie on opposite
  // sides of a corner blocks when it passes that corner on the corridor's
  // side. A wall whose line runs exactly through the corner (a zero cross
  // product) blocks for (kBeyondLeft, kBehindRight), (kBeyondRight,
  // kBetweenLeft) and (kBeyondRight, kBehindLeft), and not in the other
  // corner tests. In a sound map no wall crosses a portal, so these corner
  // tests are all that is needed.
  using enum CorridorRegion;
  if (r1 == kBetweenInside || r2 == kBetweenInside) return true;
  switch (RegionPair(r1, r2)) {
    case RegionPair(kBeyondLeft, kBetweenRight):
      return Cross(b, a, q.p1) < 0;
    case RegionPair(kBeyondLeft, kBehindRight):
      return Cross(b, a, q.p1) <= 0 && Cross(a, b, p.p1) <= 0;
    case RegionPair(kBeyondRight, kBetweenLeft):
      return Cross(a, b, q.p2) <= 0;
    case RegionPair(kBeyondRight, kBehindLeft):
      return Cross(a, b, q.p2) <= 0 && Cross(b, a, p.p2) <= 0;
    case RegionPair(kBetweenLeft, kBetweenRight):
      return true;
    case RegionPair(kBetweenLeft, kBehindRight):
      return Cross(a, b, p.p1) < 0;
    case RegionPair(kBetweenRight, kBehindLeft):
      return Cross(b, a, p.p2) < 0;
    default:
      return false;
  }
}

}  // namespace zyk::reject
