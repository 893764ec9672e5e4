// Marks from straight lines of sight: the sectors a found sight line passes through, and the
// pairs that other sectors' sight lines joined.
#pragma once

#include "sight/search_state.h"
#include "sight/view_chain.h"

namespace zyk::sight {

// Called when the search first reaches a sector of the row through
// `window`: walks a straight line through the window across the model,
// both ways from the current source line until it meets a wall or a
// corner; the viewing sector sees every sector on it, which is marked now,
// and every pair of sectors on it is recorded for the rows still to come.
// Does nothing when no line through the window crosses the source line
// cleanly, or when the line passes as many closed sectors as the door
// limit allows on a path.
void MarkAlongWindow(SearchState& st, const Window& window);

// Marks every still open sector that a recorded sight line joined to the
// viewing sector.
void MarkSeenPairs(SearchState& st);

}  // namespace zyk::sight
