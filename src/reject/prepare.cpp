// The door rule, preprocessing, compaction and length limit before the sweep.
#include "reject/prepare.h"

#include "model/compaction.h"
#include "reject/preprocess.h"

namespace zyk::reject {

void PrepareForSweep(model::SectorTable& sectors, const RunSettings& settings) {
  // Any limit below kNoDoorLimit counts doors; this must come before Preprocess, which merges only
  // mergeable sectors.
  if (settings.doorLimit < kNoDoorLimit) {
    for (std::int32_t i = 0; i < sectors.Count(); ++i) {
      if (sectors[i].isClosed) sectors[i].mergeable = false;
    }
  }
  // Preprocess needs walls and portals as separate lists, so it runs before CompactLineLists.
  if (!settings.perfect) Preprocess(sectors, settings.preprocessLevel);
  model::CompactLineLists(sectors);
  if (settings.lengthLimit >= 0) {
    for (std::int32_t i = 0; i < sectors.Count(); ++i) {
      LengthWindow& window = sectors[i].sourceWindow;
      // A window's own upper end is kept; the limit is set only above the lower end, e.g. lower
      // 100 and limit 300 give (100, 300].
      if (window.upper == LengthWindow::kUnset && window.lower < settings.lengthLimit) {
        window.upper = settings.lengthLimit;
      }
    }
  }
}

sight::SweepSetup SweepSetupFor(const model::SectorTable& sectors, const RunSettings& settings) {
  sight::SweepSetup setup(sectors);
  setup.limits.doorLimit = settings.doorLimit;
  // Squared in 64 bits, so a distance of 50000 gives 2500000000 without overflowing a 32-bit int.
  setup.limits.maxDistanceSquared = std::int64_t{settings.maxDistance} * settings.maxDistance;
  setup.sightLines = settings.perfect;
  return setup;
}

}  // namespace zyk::reject
