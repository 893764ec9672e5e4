// Console progress texts and the closing statistics.
#pragma once

#include <cstdint>
#include <string>

#include "sight/sweep_observer.h"

namespace zyk::platform {
class Console;
}

namespace zyk::display {

// The progress of the sweep on the console while the map is not shown: the
// sector being searched, written again for each of its source lines, and a
// dot for every corridor through which sight looks into a third sector.
class ProgressLine final : public sight::SweepObserver {
 public:
  explicit ProgressLine(platform::Console& console) : console_(console) {}

  void SourceLineStarted(std::int32_t sector, model::MapPoint p1, model::MapPoint p2) override;
  void ThirdSectorLookedInto() override;

 private:
  platform::Console& console_;
};

// "Total number of sectors to process: N." (printed when the map is not shown).
std::string SectorCountLine(std::int32_t sectorCount);

// On a terminal: clears the screen and writes the post-processing bar,
// leaving the cursor on its first position: w = sectorsSize div 1300 + 1
// spaces wide, which the dots then fill. Elsewhere (a log) it writes only
// the bar's start, so that the dots follow without redrawing anything.
void WritePostProcessingBar(platform::Console& console, std::int32_t sectorsSize);
// Closes the bar after the dots where WritePostProcessingBar left it open.
void EndPostProcessingBar(platform::Console& console);

// Number of rejected pairs: n * n - visible.
std::int64_t RejectedPairCount(std::int32_t sectorCount, std::int64_t visiblePairs);
// Rejected share of all n * n pairs in percent, rounded down (0 when n is 0).
std::int64_t Efficiency(std::int32_t sectorCount, std::int64_t visiblePairs);

// The closing banner and statistics of a finished run (written by a quiet
// console too).
void WriteClosingOutput(platform::Console& console, std::int32_t sectorCount,
                        std::int64_t visiblePairs);

}  // namespace zyk::display
