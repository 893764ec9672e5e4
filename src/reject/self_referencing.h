// Sight for sectors made only of lines with the same sector on both sides.
#pragma once

#include "model/reject_matrix.h"
#include "model/sector_table.h"

namespace zyk::reject {

// Gives every sector that has no portal of its own but lines with itself on
// both sides (deep water, invisible bridges) the sight of the sectors whose
// space those lines lie in, in both directions. Runs after the sweep, on
// its rows.
void GiveSelfReferencingSectorsSight(const model::SectorTable& sectors,
                                     model::RejectMatrix& matrix);

}  // namespace zyk::reject
