// The recursive sight search from one viewing sector through the portals of the level.
#pragma once

#include <cstdint>

#include "sight/search_state.h"
#include "sight/view_node.h"

namespace zyk::sight {

// A sight corridor on its way through the level: sight has crossed the
// sector T through its entry A->B (where the chains had the heads
// prevLeft, prevRight) and its exit K->M (heads left, right), which leads
// into `target`.
struct Corridor {
  // `program` of a corridor whose wall walk is not worked out yet.
  static constexpr std::uint32_t kNotMade = ~std::uint32_t{0};

  std::int32_t target = -1;
  ViewNode* prevLeft = nullptr;
  ViewNode* prevRight = nullptr;
  ViewNode* left = nullptr;
  ViewNode* right = nullptr;
  // The number of T's portal K->M (see WallPrograms).
  std::int32_t enteredBy = -1;
  // The step of T's wall walk from which on the walk goes; kNotMade: the
  // walk through T from its entry portal `crossedEntry` to `enteredBy`,
  // which the step works out only once the pruning has let it go on (a
  // step that the pruning leaves alone never needs it).
  std::uint32_t program = kNotMade;
  std::int32_t crossedEntry = -1;
  // The search level whose chain nodes and links this step owns.
  std::int16_t level = 0;
};

// One step of the search from the viewing sector st.source: walks T's
// lines over the corridor (working the walk out first when it is not made), and when some straight
// line still reaches the target, marks it and follows every portal of the target on. Nodes made for
// the corridor's level are disposed and every chain link it changed is restored before it returns;
// the path counters come back as they were. Returns early, leaving the row unfinished, once st.stop
// is set at a stop point. Never throws (apart from out-of-memory).
void SearchSight(SearchState& st, const Corridor& corridor);

// Sweeps sector `source` into st.marker (which must have been begun for
// it): its own pair, the sector across each of its portals, and the search
// beyond. Touches only `st` and reads the model.
void SweepSector(SearchState& st, std::int32_t source);

}  // namespace zyk::sight
