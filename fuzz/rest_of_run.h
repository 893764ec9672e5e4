// The stages of a run after the model is read, as the driver runs them, for the fuzz targets.
#pragma once

#include <utility>
#include <vector>

#include "base/run_settings.h"
#include "base/stop_flag.h"
#include "model/reject_matrix.h"
#include "model/sector_table.h"
#include "platform/threads.h"
#include "reject/postprocess.h"
#include "reject/prepare.h"
#include "reject/self_referencing.h"
#include "sight/sweep.h"

namespace zyk::fuzz {

// Preparation, the sweep (on ZYK_THREADS threads, no map, no report),
// sight for self-referencing sectors, the forced pairs and post-processing.
inline void RunRestOfRun(const RunSettings& settings, model::SectorTable& sectors,
                         model::RejectMatrix& matrix,
                         const std::vector<std::pair<std::int32_t, std::int32_t>>& forced) {
  reject::PrepareForSweep(sectors, settings);
  sight::SweepSetup setup = reject::SweepSetupFor(sectors, settings);
  setup.threads = platform::ConfiguredThreads();
  sight::SweepObserver none;
  const StopFlag stop;
  sight::RunSweep(setup, matrix, none, stop);
  reject::GiveSelfReferencingSectorsSight(sectors, matrix);
  for (const auto& [from, to] : forced) matrix.SetRejected(from, to);
  reject::PostProcess(sectors, matrix, [] { return true; });
}

}  // namespace zyk::fuzz
