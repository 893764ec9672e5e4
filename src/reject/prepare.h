// The stages that bring the model read from the level into the form the sweep searches.
#pragma once

#include "base/run_settings.h"
#include "model/sector_table.h"
#include "sight/sweep.h"

namespace zyk::reject {

// Prepares the model for the sweep, in this order: with a door limit, closed
// sectors are kept from merging (a merge would hide the doors a path
// passes); unless the run is -PERFECT, sectors are merged into groups and
// walls that cannot block are dropped (Preprocess); the line lists are
// compacted; and the run's length limit becomes the upper end of every
// source window that has none.
void PrepareForSweep(model::SectorTable& sectors, const RunSettings& settings);

// The sweep of `sectors`, prepared for a run with `settings`: its door and
// distance limits, and sight lines when the run is -PERFECT (the model then
// holds every line of the level as it is). Everything else as by default.
sight::SweepSetup SweepSetupFor(const model::SectorTable& sectors, const RunSettings& settings);

}  // namespace zyk::reject
