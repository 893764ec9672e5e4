// Post-processing: merged sectors receive their representative's sight.
#pragma once

#include "model/sector_table.h"
#include "reject/reject_matrix.h"

namespace zyk::platform {
class Console;
class Keyboard;
}  // namespace zyk::platform

namespace zyk::reject {

// Gives every merged sector the row and the column of the sector that
// stands for it, writing one "." for every 50 sectors into the progress bar.
void PostProcess(const model::SectorTable& sectors, RejectMatrix& matrix,
                 platform::Console& console, platform::Keyboard& keyboard);

}  // namespace zyk::reject
