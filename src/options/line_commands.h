// The option commands that name linedefs: LINE, LEFT, RIGHT, BLOCK and ONE.
#pragma once

#include "options/keywords.h"
#include "options/reader.h"

namespace zyk::options {

// LINE, LEFT or RIGHT with its linedef list: closes each listed two-sided
// line to sight in both directions (LINE), from its right side only (LEFT:
// sight still crosses from the left) or from its left side only (RIGHT), by
// turning portals into walls.
void CloseLinesCommand(Reader& reader, Keyword keyword);

// BLOCK l1 l2: no line of sight passes both lines. ONE l1 l2: sight that has
// passed l1 may not pass l2 afterwards. Adds sight rules to the sectors on
// both sides of l1 (and, for BLOCK, of l2); the rest of the line is skipped.
void SightRuleCommand(Reader& reader, Keyword keyword);

}  // namespace zyk::options
