// Working out the wall walk of a corridor from its four corners and the crossed sector's lines.
#include "sight/wall_program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "model/geometry.h"
#include "sight/search_limits.h"

namespace zyk::sight {

using model::CorridorAsideOfLine;
using model::CorridorClassifier;
using model::Cross;
using model::LineEquation;
using model::PointsEqual;

using model::LineNode;
using model::MapPoint;

WallPrograms::WallPrograms(const model::SectorTable& sectors, const LineTable& lines,
                           const SearchMends& mends, Limits limits)
    : lines_(lines),
      keptSteps_(limits.keptSteps),
      passLinesBehindEntry_(mends.passLinesBehindEntry),
      wallAcrossBlocksOnEitherEnd_(mends.wallAcrossBlocksOnEitherEnd) {
  const std::int32_t n = sectors.Count();
  std::vector<std::int32_t> into(static_cast<std::size_t>(n), 0);
  for (std::int32_t s = 0; s < n; ++s) {
    for (const LineNode* p = sectors[s].portals; p != nullptr; p = p->next) {
      owner_.push_back(s);
      entryRank_.push_back(p->sector >= 0 && p->sector < n ? into[p->sector]++ : 0);
    }
  }
  pairBase_.assign(static_cast<std::size_t>(n), 0);
  std::int64_t slots = 0;
  for (std::int32_t s = 0; s < n; ++s) {
    pairBase_[s] = slots;
    slots += std::int64_t{into[s]} * (lines.FirstPortal(s + 1) - lines.FirstPortal(s));
  }
  if (slots <= limits.denseSlots) {
    start_.assign(static_cast<std::size_t>(slots), -1);
  } else {
    pairBase_.assign(static_cast<std::size_t>(n), -1);
  }
}

std::uint32_t WallPrograms::Program(std::int32_t entry, std::int32_t exit, MapPoint a, MapPoint b,
                                    MapPoint k, MapPoint m) {
  const std::int32_t sector = owner_[exit];
  std::int32_t* slot = nullptr;
  std::uint64_t key = 0;
  if (pairBase_[sector] >= 0) {
    const std::int32_t first = lines_.FirstPortal(sector);
    slot = &start_[static_cast<std::size_t>(
        pairBase_[sector] +
        std::int64_t{entryRank_[entry]} * (lines_.FirstPortal(sector + 1) - first) +
        (exit - first))];
    if (*slot >= 0) return Kept(static_cast<std::uint32_t>(*slot), sector, a, b, k, m);
  } else {
    key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(entry)) << 32) |
          static_cast<std::uint32_t>(exit);
    if (const auto found = sparse_.find(key); found != sparse_.end()) {
      return Kept(found->second, sector, a, b, k, m);
    }
  }
  const auto index = static_cast<std::uint32_t>(steps_.size());
  Build(sector, a, b, k, m);
  if (!full_) {
    if (steps_.size() > keptSteps_) {
      full_ = true;
    } else {
      if (slot != nullptr) {
        *slot = static_cast<std::int32_t>(index);
      } else {
        sparse_.emplace(key, index);
      }
      keptEnd_ = steps_.size();
    }
  }
  return index;
}

std::uint32_t WallPrograms::Kept(std::uint32_t index, std::int32_t sector, MapPoint a, MapPoint b,
                                 MapPoint k, MapPoint m) {
#ifdef ZYK_POISON_NODES
  // Poison build: the kept program must be the one these corners make,
  // i.e. the chain heads are always the ends of the two portals.
  const std::size_t end = steps_.size();
  Build(sector, a, b, k, m);
  for (std::size_t i = 0; end + i < steps_.size(); ++i) {
    const WallStep& kept = steps_[index + i];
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
  const CorridorClassifier corridor(a, b, k, m);
  auto emit = [&](WallOp op, MapPoint p1, MapPoint p2 = {}) { steps_.push_back({p1, p2, op}); };
  // The box around the four corners: a line with the whole box strictly on
  // one side has the corners so too, which is what CorridorAsideOfLine tests.
  const std::int64_t minX = std::min({a.x, b.x, k.x, m.x}), maxX = std::max({a.x, b.x, k.x, m.x});
  const std::int64_t minY = std::min({a.y, b.y, k.y, m.y}), maxY = std::max({a.y, b.y, k.y, m.y});
  for (const TableLine* w = lines_.Begin(sector); w != lines_.End(sector); ++w) {
    const MapPoint p1 = w->p1, p2 = w->p2;
    const LineEquation& line = w->eq;
    const std::int64_t boxMax =
        line.a * (line.a > 0 ? maxX : minX) + line.b * (line.b > 0 ? maxY : minY) + line.c;
    if (boxMax < 0) continue;
    const std::int64_t boxMin =
        line.a * (line.a > 0 ? minX : maxX) + line.b * (line.b > 0 ? minY : maxY) + line.c;
    if (boxMin > 0) continue;
    // T's exit portal and T's twin of the entry line never narrow the corridor.
    if (PointsEqual(p1, k) && PointsEqual(p2, m)) continue;
    if (PointsEqual(p1, b) && PointsEqual(p2, a)) continue;
    if (passLinesBehindEntry_ && corridor.EntrySide(p1) <= 0 && corridor.EntrySide(p2) <= 0) {
      continue;
    }
    if (CorridorAsideOfLine(line, k, m, b, a)) continue;
    int k1 = corridor.Classify(p1);
    int k2 = corridor.Classify(p2);
    MapPoint x1 = p1, x2 = p2;
    if (k1 > k2) {
      std::swap(k1, k2);
      std::swap(x1, x2);
    }
    bool blocks = false;
    switch (k1 * 10 + k2) {
      case 15:
      case 25:
        emit(Cross(x1, x2, m) <= 0 ? WallOp::kInsertRight : WallOp::kInsertLeft, x2);
        break;
      case 16:
        blocks = Cross(x2, x1, k) < 0;
        break;
      case 18:
      case 19:
        blocks = Cross(x2, x1, k) < 0 && Cross(x1, x2, b) < 0;
        break;
      case 24:
        blocks = Cross(x1, x2, k) < 0;
        break;
      case 26:
        blocks = Cross(x1, m, x2) < 0;
        break;
      case 34:
        blocks = Cross(x1, x2, m) < 0;
        break;
      case 35:
        emit(PointsEqual(x2, k) ? WallOp::kInsertLeft : WallOp::kInsertRight, x2);
        break;
      case 37:
      case 38:
        blocks = Cross(x1, x2, m) < 0 && Cross(x2, x1, a) < 0;
        break;
      case 45:
        emit(WallOp::kInsertLeft, x2);
        break;
      case 46:
        if (Cross(x1, x2, b) < 0 || Cross(x1, x2, a) < 0) {
          blocks = wallAcrossBlocksOnEitherEnd_ ? Cross(x2, x1, k) < 0 || Cross(x2, x1, m) < 0
                                                : Cross(x2, x1, k) < 0;
        } else {
          blocks = !wallAcrossBlocksOnEitherEnd_ && Cross(x2, x1, m) < 0;
        }
        break;
      case 48:
      case 49:
        blocks = Cross(x1, x2, b) <= 0 && Cross(x1, k, x2) < 0;
        break;
      case 55:
        emit(WallOp::kSplit, p1, p2);
        break;
      case 56:
        emit(WallOp::kInsertRight, x1);
        break;
      case 57:
      case 58:
      case 59:
        emit(Cross(x2, x1, a) <= 0 ? WallOp::kInsertLeft : WallOp::kInsertRight, x1);
        break;
      case 67:
      case 68:
        blocks = Cross(x2, x1, a) <= 0 && Cross(x1, x2, m) < 0;
        break;
      default:
        break;
    }
    if (blocks) {
      emit(WallOp::kBlock, p1, p2);
      return;
    }
  }
  emit(WallOp::kEnd, {});
}

}  // namespace zyk::sight
