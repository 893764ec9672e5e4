// Preprocessing: merging sectors into groups and dropping walls that cannot block.
#pragma once

#include <cstdint>

#include "model/sector_table.h"

namespace zyk::reject {

// Merges sectors into groups of at most `preprocessLevel` (after absorbing
// open neighbours), drops walls that cannot stop sight through their
// sector, and leaves every merged sector naming its unmerged representative.
void Preprocess(model::SectorTable& sectors, std::uint8_t preprocessLevel);

}  // namespace zyk::reject
