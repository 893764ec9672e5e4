// Fuzz target: a whole run on a level's lumps after they are read:
// preprocessing, compaction, the sweep with the sight search, sight for
// self-referencing sectors and post-processing. The search must stay finite
// and sound whatever the geometry (crossing, overlapping or degenerate lines).
//
// Input layout: ParseLevelInput in level_input.h; flag bits: 1 = lift the
// distance limit beyond the map, 2 = PERFECT (no preprocessing), 4-7 = the
// preprocessing level (0 to 15).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "base/run_end.h"
#include "base/run_settings.h"
#include "level_input.h"
#include "model/reject_matrix.h"
#include "rest_of_run.h"
#include "support/level_loader.h"

// One sweeping thread, so that a finding never depends on thread timing to
// be reproduced; set ZYK_THREADS to fuzz the parallel sweep.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ZYK_THREADS", "1", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zyk::fuzz::LevelInput input;
  if (!zyk::fuzz::ParseLevelInput(data, size, input)) return 0;
  try {
    const zyk::test::OpenLevel level(std::move(input.wad));
    if (level.reader().SectorCount() == 0) return 0;  // the driver stops such a level first
    auto sectors = level.BuildModel().sectors;
    zyk::RunSettings settings;
    settings.noMap = true;
    if (input.flags & 2) settings.maxDistance = 100000;
    settings.perfect = (input.flags & 4) != 0;
    settings.preprocessLevel = static_cast<std::uint8_t>(input.flags >> 4);
    zyk::model::RejectMatrix matrix(sectors->Count());
    zyk::fuzz::RunRestOfRun(settings, *sectors, matrix, {});
  } catch (const zyk::RunEnd&) {
  }
  return 0;
}
