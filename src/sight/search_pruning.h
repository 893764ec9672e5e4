// The tests that let the search leave alone the paths that cannot add to the row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/sector_set.h"
#include "model/map_point.h"
#include "sight/box_reaches.h"
#include "sight/might_see.h"
#include "sight/search_state.h"
#include "sight/view_chain.h"

namespace zyk::sight {

// The might-see slot of path length `length`, the slot after it made to
// exist first (growing the slots moves them, so take pointers afterwards).
[[gnu::noinline]] void GrowReach(SearchState& st, std::size_t need);

inline std::uint64_t* ReachSlot(SearchState& st, int length) {
  const std::size_t words = st.knowledge->Words();
  const std::size_t need = (static_cast<std::size_t>(length) + 2) * words;
  if (st.reach.size() < need) GrowReach(st, need);
  return st.reach.data() + static_cast<std::size_t>(length) * words;
}

// Marks `target` seen from the viewing sector at the current path length.
inline void Mark(SearchState& st, std::int32_t target) {
  if (st.marker.IsRejected(target)) st.counts.stepsAtLastClear = st.counts.steps;
  st.marker.MarkVisible(target, st.pathLength);
  if (st.unreached.Count() != 0) st.unreached.Remove(target);
}

// Mark, and when the sweep gives evidence and this is the first mark of a
// pair the request wants, tells the observer, with what `fill` adds to the
// evidence (the window of the step that marked it).
template <typename Fill>
inline void MarkWithEvidence(SearchState& st, std::int32_t target, Fill fill) {
  const bool wasRejected = st.evidence != nullptr && st.marker.IsRejected(target);
  Mark(st, target);
  if (!wasRejected || st.marker.IsRejected(target) || !st.evidence->Wants(st.source, target)) {
    return;
  }
  SightEvidence e;
  e.from = st.source;
  e.to = target;
  e.pathLength = st.pathLength;
  e.sourceP1 = st.sourceP1;
  e.sourceP2 = st.sourceP2;
  fill(e);
  st.observer.EvidenceFound(e);
}

// True when `target` may still be added to the row.
inline bool IsOpen(const SearchState& st, std::int32_t target) {
  return sector_bits::Has(st.open, target);
}

// out := the path's set `in` up to `via` narrowed by the might-see set of
// via's portal number `portal` and by via's reach set when via has been
// swept; true when some sector of it is still open.
bool NarrowReach(SearchState& st, const std::uint64_t* in, std::int32_t via, std::int32_t portal,
                 std::uint64_t* out);

// The half-planes that every sector found beyond the sight window reaches
// into: beyond K->M, and between the extreme lines nearLeft->farRight and
// nearRight->farLeft, each of these bounds used only where the window's
// corners lie on its proper sides. Writes up to three planes; returns how many.
int WedgeOf(const Window& window, model::MapPoint k, model::MapPoint m, HalfPlane* planes);

// The sectors a path may still find beyond `target`: the path's might-see
// set, narrowed by what target's own sweep reached once it is done (the
// narrowed set goes into the slot after the path's, which the portal loop
// rewrites anyway).
const std::uint64_t* BeyondTarget(SearchState& st, std::int32_t target);

// True when some open sector that the path might still see beyond `target`
// lies in the wedge of `planes`.
bool WedgeReachesOpen(SearchState& st, std::int32_t target, const HalfPlane* planes, int count);

}  // namespace zyk::sight
