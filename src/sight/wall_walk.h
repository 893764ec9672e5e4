// Walking the crossed sector's lines over a sight corridor: narrowing, splitting, blocking.
#pragma once

#include "sight/search.h"

namespace zyk::sight {

// Runs the wall walk of the crossed sector T of `corridor` from its step
// `corridor.program` on: narrows the chains at the exit K->M, splits the
// corridor at free-standing walls (searching the part on one side of the
// wall in a nested step first) or finds a line that blocks every sight
// line. True when a line blocks.
bool WallsBlock(SearchState& st, const Corridor& corridor);

}  // namespace zyk::sight
