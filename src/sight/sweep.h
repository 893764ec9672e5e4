// The sweep: every sector searched from each of its portals.
#pragma once

#include "driver/run_settings.h"
#include "model/sector_table.h"
#include "reject/map_display.h"
#include "reject/reject_matrix.h"
#include "reject/report_file.h"

namespace zyk::platform {
class Console;
class Keyboard;
}  // namespace zyk::platform

namespace zyk::sight {

// What the sweep works on; everything is owned by the driver.
struct SweepContext {
  model::SectorTable& sectors;
  reject::RejectMatrix& matrix;
  const RunSettings& settings;
  // The report file, or null when no report was asked for.
  reject::ReportFile* report;
  std::int16_t reportDistance;
  reject::MapDisplay& display;
  platform::Console& console;
  platform::Keyboard& keyboard;
};

// Marks every pair that a line of sight joins, for sectors 0 to n-1 that
// stand for themselves. Writes the current-sector text while the map is not
// shown; polls the keyboard for Ctrl-C. Sweeps on SweepThreads() threads
// unless that is 1, the map is shown or a sector is traced; the matrix, the
// report and the console get the same bytes in the same order either way.
void RunSweep(SweepContext& context);

// The sweep's thread count: ZYK_THREADS when it holds a number from 1 up
// (at most 64 are used), else the machine's cores.
int SweepThreads();

// The search limits of the run's settings.
struct SearchLimits;
SearchLimits LimitsOf(const RunSettings& settings);

// Gives every sector that has no portal of its own but lines with itself on
// both sides the sight of the sectors whose space those lines lie in.
void GiveSelfReferencingSectorsSight(const model::SectorTable& sectors,
                                     reject::RejectMatrix& matrix);

}  // namespace zyk::sight
