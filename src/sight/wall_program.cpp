// Working out the wall walk of a corridor from its four corners and the crossed sector's lines.
#include "sight/wall_program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "model/geometry.h"
#include "sight/line_blocks.h"
#include "sight/search_limits.h"

namespace zyk::sight {

using model::CorridorAsideOfLine;
using model::CorridorClassifier;
using model::CorridorRegion;
using model::Cross;
using model::LineEquation;
using model::PointsEqual;
using model::RegionPair;

using model::LineNode;
using model::MapPoint;

namespace {

using enum model::CorridorRegion;

// The corridor A->B ... K->M of one wall walk: its corners, the regions
// around it and the box around the corners.
struct Corridor {
  Corridor(MapPoint a, MapPoint b, MapPoint k, MapPoint m)
      : a(a),
        b(b),
        k(k),
        m(m),
        regions(a, b, k, m),
        minX(std::min({a.x, b.x, k.x, m.x})),
        minY(std::min({a.y, b.y, k.y, m.y})),
        maxX(std::max({a.x, b.x, k.x, m.x})),
        maxY(std::max({a.y, b.y, k.y, m.y})) {}
  MapPoint a, b, k, m;
  CorridorClassifier regions;
  std::int64_t minX, minY, maxX, maxY;
};

// True if and only if the whole box around the corners lies strictly on one
// side of the line (the box corner farthest on each side is tested; a box
// corner on the line, a zero value, does not miss). Then the corners lie so
// too, which is what CorridorAsideOfLine tests; this cheaper test decides
// most lines first.
bool MissesBox(const Corridor& c, const LineEquation& line) {
  const std::int64_t boxMax =
      line.a * (line.a > 0 ? c.maxX : c.minX) + line.b * (line.b > 0 ? c.maxY : c.minY) + line.c;
  if (boxMax < 0) return true;
  const std::int64_t boxMin =
      line.a * (line.a > 0 ? c.minX : c.maxX) + line.b * (line.b > 0 ? c.minY : c.maxY) + line.c;
  return boxMin > 0;
}

// True if and only if the wall walk passes over line W without looking at
// its regions: W lies aside of the corridor, is T's exit portal itself or
// T's twin of the entry line (neither ever narrows the corridor), or, when
// `passLinesBehindEntry`, lies wholly on or behind the entry line (an end on
// it, a zero cross product, counts as behind).
bool PassesOver(const Corridor& c, const TableLine& w, bool passLinesBehindEntry) {
  if (MissesBox(c, w.eq)) return true;
  if (PointsEqual(w.p1, c.k) && PointsEqual(w.p2, c.m)) return true;
  if (PointsEqual(w.p1, c.b) && PointsEqual(w.p2, c.a)) return true;
  if (passLinesBehindEntry && c.regions.EntrySide(w.p1) <= 0 && c.regions.EntrySide(w.p2) <= 0) {
    return true;
  }
  return CorridorAsideOfLine(w.eq, c.k, c.m, c.b, c.a);
}

// The step of a wall with an end inside the corridor, the end X1 in region
// r1 and X2 in r2, r1 not after r2 (so one of them is kBetweenInside). One
// end inside narrows the corridor: it goes into the left or the right chain
// as the tests below choose. A wall with both ends inside splits the
// corridor. P1->P2 is the wall as listed.
WallStep StepFromInside(const Corridor& c, CorridorRegion r1, CorridorRegion r2, MapPoint x1,
                        MapPoint x2, MapPoint p1, MapPoint p2) {
  auto insert = [](bool left, MapPoint x) {
    return WallStep{x, {}, left ? WallOp::kInsertLeft : WallOp::kInsertRight};
  };
  switch (RegionPair(r1, r2)) {
    case RegionPair(kBeyondLeft, kBetweenInside):
    case RegionPair(kBeyondInside, kBetweenInside):
      return insert(Cross(x1, x2, c.m) > 0, x2);
    case RegionPair(kBeyondRight, kBetweenInside):
      return insert(PointsEqual(x2, c.k), x2);
    case RegionPair(kBetweenLeft, kBetweenInside):
      return insert(true, x2);
    case RegionPair(kBetweenInside, kBetweenInside):
      return {p1, p2, WallOp::kSplit};
    case RegionPair(kBetweenInside, kBetweenRight):
      return insert(false, x1);
    default:  // kBetweenInside with kBehindLeft, kBehindInside or kBehindRight
      return insert(Cross(x2, x1, c.a) <= 0, x1);
  }
}

// True if and only if a wall with both ends outside the corridor, X1 in
// region r1 and X2 in r2 (r1 not after r2), blocks it: it must cut across the
// corridor, which the sides of the wall's line that its corners lie on
// decide. Where a test is strict, a wall whose line runs through the
// corner (a zero cross product) does not block.
bool BlocksFromOutside(const Corridor& c, CorridorRegion r1, CorridorRegion r2, MapPoint x1,
                       MapPoint x2, bool wallAcrossBlocksOnEitherEnd) {
  switch (RegionPair(r1, r2)) {
    case RegionPair(kBeyondLeft, kBetweenRight):
      return Cross(x2, x1, c.k) < 0;
    case RegionPair(kBeyondLeft, kBehindInside):
    case RegionPair(kBeyondLeft, kBehindRight):
      return Cross(x2, x1, c.k) < 0 && Cross(x1, x2, c.b) < 0;
    case RegionPair(kBeyondInside, kBetweenLeft):
      return Cross(x1, x2, c.k) < 0;
    case RegionPair(kBeyondInside, kBetweenRight):
      return Cross(x1, c.m, x2) < 0;
    case RegionPair(kBeyondRight, kBetweenLeft):
      return Cross(x1, x2, c.m) < 0;
    case RegionPair(kBeyondRight, kBehindLeft):
    case RegionPair(kBeyondRight, kBehindInside):
      return Cross(x1, x2, c.m) < 0 && Cross(x2, x1, c.a) < 0;
    case RegionPair(kBetweenLeft, kBetweenRight):  // see SearchMends
      if (Cross(x1, x2, c.b) < 0 || Cross(x1, x2, c.a) < 0) {
        return wallAcrossBlocksOnEitherEnd ? Cross(x2, x1, c.k) < 0 || Cross(x2, x1, c.m) < 0
                                           : Cross(x2, x1, c.k) < 0;
      }
      return !wallAcrossBlocksOnEitherEnd && Cross(x2, x1, c.m) < 0;
    case RegionPair(kBetweenLeft, kBehindInside):
    case RegionPair(kBetweenLeft, kBehindRight):
      return Cross(x1, x2, c.b) <= 0 && Cross(x1, c.k, x2) < 0;
    case RegionPair(kBetweenRight, kBehindLeft):
    case RegionPair(kBetweenRight, kBehindInside):
      return Cross(x2, x1, c.a) <= 0 && Cross(x1, x2, c.m) < 0;
    default:  // no other pair of regions blocks
      return false;
  }
}

// The step line W makes in the corridor, or none when the walk passes over
// it. Its ends are taken in region order.
std::optional<WallStep> StepOfLine(const Corridor& c, const TableLine& w,
                                   bool wallAcrossBlocksOnEitherEnd) {
  CorridorRegion r1 = c.regions.Classify(w.p1);
  CorridorRegion r2 = c.regions.Classify(w.p2);
  MapPoint x1 = w.p1, x2 = w.p2;
  if (r1 > r2) {
    std::swap(r1, r2);
    std::swap(x1, x2);
  }
  if (r1 == kBetweenInside || r2 == kBetweenInside) {
    return StepFromInside(c, r1, r2, x1, x2, w.p1, w.p2);
  }
  if (BlocksFromOutside(c, r1, r2, x1, x2, wallAcrossBlocksOnEitherEnd)) {
    return WallStep{w.p1, w.p2, WallOp::kBlock};
  }
  return std::nullopt;
}

}  // namespace

WallPrograms::WallPrograms(const LineTable& lines, const SearchMends& mends, ProgramStore& store)
    : lines_(lines),
      store_(&store),
      keptSteps_(store.KeptSteps()),
      passLinesBehindEntry_(mends.passLinesBehindEntry),
      wallAcrossBlocksOnEitherEnd_(mends.wallAcrossBlocksOnEitherEnd) {}

WallPrograms::WallPrograms(const model::SectorTable& sectors, const LineTable& lines,
                           const SearchMends& mends, Limits limits)
    : lines_(lines),
      ownStore_(std::make_unique<ProgramStore>(sectors, lines, limits)),
      store_(ownStore_.get()),
      keptSteps_(limits.keptSteps),
      passLinesBehindEntry_(mends.passLinesBehindEntry),
      wallAcrossBlocksOnEitherEnd_(mends.wallAcrossBlocksOnEitherEnd) {}

std::uint32_t WallPrograms::Program(std::int32_t entry, std::int32_t exit, MapPoint a, MapPoint b,
                                    MapPoint k, MapPoint m) {
  const std::int32_t sector = store_->Owner(exit);
  const std::int64_t slot = store_->SlotOf(entry, exit);
  std::uint64_t key = 0;
  if (slot >= 0) {
    const std::uint32_t found = store_->Find(slot);
    if (found != ProgramStore::kNone) return Kept(found, sector, a, b, k, m);
  } else {
    key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(entry)) << 32) |
          static_cast<std::uint32_t>(exit);
    if (const auto found = sparse_.find(key); found != sparse_.end()) {
      return Kept(found->second, sector, a, b, k, m);
    }
  }
  const std::size_t mark = steps_.size();
  const std::uint32_t own = static_cast<std::uint32_t>(mark) | kOwn;
  Build(sector, a, b, k, m);
  if (slot >= 0) {
    // Made for one use when the store is full.
    const std::uint32_t kept = store_->Keep(slot, steps_.data() + mark, steps_.size() - mark);
    if (kept == ProgramStore::kNone) return own;
    steps_.resize(mark);
    return kept;
  }
  if (!full_) {
    if (steps_.size() > keptSteps_) {
      full_ = true;
    } else {
      sparse_.emplace(key, own);
      keptEnd_ = steps_.size();
    }
  }
  return own;
}

std::uint32_t WallPrograms::Kept(std::uint32_t index, std::int32_t sector, MapPoint a, MapPoint b,
                                 MapPoint k, MapPoint m) {
#ifdef ZYK_POISON_NODES
  // Poison build: the kept program must be the one these corners make,
  // i.e. the chain heads are always the ends of the two portals.
  const std::size_t end = steps_.size();
  Build(sector, a, b, k, m);
  for (std::size_t i = 0; end + i < steps_.size(); ++i) {
    const WallStep& kept = Step(index + static_cast<std::uint32_t>(i));
    const WallStep& fresh = steps_[end + i];
    if (kept.op != fresh.op || !PointsEqual(kept.p1, fresh.p1) || !PointsEqual(kept.p2, fresh.p2)) {
      std::fprintf(stderr, "zyk: the kept wall walk of sector %d differs from its corners'\n",
                   sector);
      std::abort();
    }
  }
  steps_.resize(end);
#else
  (void)sector, (void)a, (void)b, (void)k, (void)m;
#endif
  return index;
}

void WallPrograms::Build(std::int32_t sector, MapPoint a, MapPoint b, MapPoint k, MapPoint m) {
  const Corridor corridor(a, b, k, m);
  // A block of lines that the walk passes over is stepped past at once.
  const BlockPassTest passTest(a, b, k, m,
                               corridor.regions.Shape() == model::CorridorShape::kRegular,
                               passLinesBehindEntry_);
  const bool blocked = !VisitBlocks<true>(
      lines_.Begin(sector), lines_.End(sector), lines_.Blocks(sector),
      [&](const LineBlock& box) { return passTest.PassesOver(box); },
      [&](const TableLine& w) {
        if (PassesOver(corridor, w, passLinesBehindEntry_)) return true;
        const std::optional<WallStep> step = StepOfLine(corridor, w, wallAcrossBlocksOnEitherEnd_);
        if (step) steps_.push_back(*step);
        return !step || step->op != WallOp::kBlock;
      });
  if (!blocked) steps_.push_back({{}, {}, WallOp::kEnd});
}

}  // namespace zyk::sight
