// Post-processing: merged sectors receive their representative's sight.
#pragma once

#include "model/sector_table.h"
#include "reject/reject_matrix.h"

namespace zyk::platform {
class Console;
class Keyboard;
}  // namespace zyk::platform

namespace zyk::reject {

// For sectors 0 .. n-1 in ascending order, gives every merged sector the
// visible pairs of the row and the column of the sector that stands for it
// (pairs are only cleared, counted by the matrix). Before sectors 0, 50,
// 100, ... writes "." into the progress bar and checks for Ctrl-C, which
// ends the run (RunEnd) with the matrix half done.
void PostProcess(const model::SectorTable& sectors, RejectMatrix& matrix,
                 platform::Console& console, platform::Keyboard& keyboard);

}  // namespace zyk::reject
