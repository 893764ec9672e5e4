// Preprocessing: merging sectors into groups and dropping walls that cannot block.
#pragma once

#include <cstdint>

#include "model/line_node.h"
#include "model/sector_table.h"

namespace zyk::reject {

// Prepares the model for the sweep, in four passes over the sectors in
// ascending order:
//  1. every mergeable, unmerged sector absorbs its mergeable neighbours that
//     have no walls (bounded by two-sided lines only);
//  2. when `preprocessLevel` > 1, sectors join neighbours into groups of at
//     most `preprocessLevel` sectors (pass-1 merges not counted);
//  3. every sector's walls go through FilterWalls;
//  4. every merged sector names its unmerged representative directly.
// Unmergeable sectors neither absorb nor are absorbed. Must run before
// CompactLineLists, while walls and portals are separate lists.
void Preprocess(model::SectorTable& sectors, std::uint8_t preprocessLevel);

// Keeps, in their order, the walls W for which some portal P and a portal Q
// later in `portals` (never Q = P) give WallMayBlock(W, P, Q); the other
// walls are unlinked and returned to the table's pool. Returns the new head
// of the wall list. With fewer than two portals every wall goes.
model::LineNode* FilterWalls(model::SectorTable& sectors, model::LineNode* walls,
                             const model::LineNode* portals);

// True when `wall` may stop a line of sight that enters the sector through
// portal `p` and leaves it through portal `q`: the wall reaches into the
// corridor between the two lines, or crosses it. False when p lies entirely
// on or beyond q's line. Touching the corridor's edge alone does not block.
// All three lines have the sector on their right.
bool WallMayBlock(const model::LineNode& wall, const model::LineNode& p, const model::LineNode& q);

}  // namespace zyk::reject
