// Post-processing: merged sectors receive their representative's sight.
#pragma once

#include <cstdint>
#include <functional>

#include "model/reject_matrix.h"
#include "model/sector_table.h"

namespace zyk::reject {

// For sectors 0 .. n-1 in ascending order, gives every merged sector the
// visible pairs of the row and the column of the sector that stands for it
// (pairs are only cleared, counted by the matrix). Before sectors 0, 50,
// 100, ... calls `progress`, and stops with the matrix half done when it
// returns false. Returns false when it stopped.
bool PostProcess(const model::SectorTable& sectors, model::RejectMatrix& matrix,
                 const std::function<bool()>& progress);

}  // namespace zyk::reject
