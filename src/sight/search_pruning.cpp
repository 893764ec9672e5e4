// Narrowing the might-see sets along a path, and the wedge a sight window leaves open.
#include "sight/search_pruning.h"

#include "model/geometry.h"

namespace zyk::sight {

using model::Cross;
using model::MapPoint;
using model::PointsEqual;

// Grows the slots to twice what ReachSlot needs, so deeper paths rarely grow them again. For
// example, with 4 words per set, ReachSlot at length 3 needs (3+2)*4 = 20 words and gets 40.
// Pointers taken before the growth no longer hold.
void GrowReach(SearchState& st, std::size_t need) { st.reach.resize(need * 2); }

bool NarrowReach(SearchState& st, const std::uint64_t* in, std::int32_t via, std::int32_t portal,
                 std::uint64_t* out) {
  const SweepKnowledge& know = *st.knowledge;
  const std::size_t words = know.Words();
  const std::uint64_t* set = know.Portals().Set(portal);
  // A sector whose sweep has published its reach set narrows the path further. Otherwise only the
  // portal's might-see set and `open` do.
  if (const std::uint64_t* reach = know.Reach(via)) {
    return sector_bits::IntersectAndTest(in, set, reach, st.open, out, words);
  }
  return sector_bits::IntersectAndTest(in, set, st.open, out, words);
}

int WedgeOf(const Window& window, MapPoint k, MapPoint m, HalfPlane* planes) {
  const MapPoint e = window.nearLeft, f = window.nearRight;
  const MapPoint g = window.farLeft, h = window.farRight;
  int count = 0;
  planes[count++] = {k, m};
  // The e->h bound is dropped when the window's left side shrinks to one point (e equals g), and
  // also when the Cross tests put h or f on the wrong side.
  if (!PointsEqual(e, g) && Cross(e, h, g) >= 0 && Cross(e, h, f) <= 0) planes[count++] = {e, h};
  if (!PointsEqual(f, h) && Cross(f, g, h) <= 0 && Cross(f, g, e) >= 0) planes[count++] = {g, f};
  return count;
}

const std::uint64_t* BeyondTarget(SearchState& st, std::int32_t target) {
  const std::uint64_t* slot = ReachSlot(st, st.pathLength);
  if (const std::uint64_t* reach = st.knowledge->Reach(target)) {
    std::uint64_t* scratch = ReachSlot(st, st.pathLength + 1);
    // Taken again because asking for the slot after the path's may grow and move the slots.
    slot = ReachSlot(st, st.pathLength);
    sector_bits::IntersectAndTest(slot, reach, st.open, scratch, st.knowledge->Words());
    slot = scratch;
  }
  return slot;
}

bool WedgeReachesOpen(SearchState& st, std::int32_t target, const HalfPlane* planes, int count) {
  // boxHints lets AnyBoxReaches start with the portal it tried first before, per sector.
  return AnyBoxReaches(st.knowledge->Portals(), BeyondTarget(st, target), st.open, planes, count,
                       st.boxHints.data());
}

}  // namespace zyk::sight
