// The wedge test: whether some sector of a set may be entered by sight running within half-planes.
#pragma once

#include <cstdint>

#include "model/map_point.h"
#include "sight/might_see.h"

namespace zyk::sight {

// The half-plane on or left of the directed line a->b (Cross(a, b, x) >= 0).
struct HalfPlane {
  model::MapPoint a;
  model::MapPoint b;
};

// The most half-planes AnyBoxReaches tests (more are ignored, which only
// weakens the test).
constexpr int kMaxHalfPlanes = 4;

// True when some sector of `set` AND `still` may be entered by a sight line
// running within the intersection of the `count` half-planes: its box, and
// then one of its portals (sight enters a sector only through one), reaches
// into every half-plane (each on its own: a necessary test for meeting
// their intersection).
// `hints`, when not null, holds what the test keeps from call to call (see
// HintWords; all zero at first): per sector the portal that last reached
// into every half-plane, and the sector that last did, each tried first,
// since nearby tests tend to be passed by the same ones. The order of the
// tries does not change the answer.
bool AnyBoxReaches(const MightSee& mightSee, const std::uint64_t* set, const std::uint64_t* still,
                   const HalfPlane* planes, int count, std::int32_t* hints = nullptr);

}  // namespace zyk::sight
