// The recursive sight search and the sweep of one sector.
#pragma once

#include <cstdint>

#include "model/line_node.h"
#include "sight/line_table.h"
#include "sight/search_state.h"
#include "sight/view_node.h"

namespace zyk::sight {

// One step of the search from viewing sector `source` into sector
// `target`, entered from the crossed sector T through its portal from
// left->point (K) to right->point (M); prevLeft and prevRight are the chain
// heads at the line through which T was entered (A, B). `enteredBy` is the
// number of T's portal K->M (see WallPrograms), and `program` the step of
// the wall walk of T from which on this step walks. Marks `target` when some
// straight line still reaches it and follows every portal of `target` on.
// Nodes made for `level` are disposed and every chain link it changed is
// restored before it returns; pathLength and doorCount come back as they
// were. Never throws (apart from out-of-memory).
void SearchSight(SearchState& state, std::int32_t source, std::int32_t target,
                 ViewNode* prevLeft, ViewNode* prevRight, ViewNode* left, ViewNode* right,
                 std::int32_t enteredBy, std::uint32_t program, std::int16_t level);

// Sweeps sector `source` into state.marker (which must have been begun for
// it): its own pair, the sector across each of its portals, and the search
// beyond. Touches only `state` and reads the model. Polls the keyboard for
// Ctrl-C before each search of a third sector when state.output has one
// (which may end the run by throwing RunEnd).
void SweepSector(SearchState& state, std::int32_t source);

}  // namespace zyk::sight
