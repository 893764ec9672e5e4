// Reading ZYK.CFG and the WAD's own .REJ option file.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "driver/run_settings.h"
#include "model/sector_table.h"
#include "reject/reject_matrix.h"
#include "wad/level_reader.h"

namespace zyk::platform {
class Console;
}

namespace zyk::options {

// Sector pairs (from, to) that the option files force to be rejected, in
// the order they were added.
struct ForcedRejectPairs {
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
};

// What the option files may read and change; owned by the driver.
struct OptionContext {
  RunSettings& settings;
  model::SectorTable& sectors;
  reject::RejectMatrix& matrix;
  ForcedRejectPairs& forced;
  const wad::LevelReader& level;
  // The report threshold; 2000 = no report.
  std::int16_t& reportDistance;
  platform::Console& console;
};

// Reads "ZYK.CFG" from the configuration directory, then the WAD's ".REJ"
// file, when they exist; every error ends the run.
void ReadOptionFiles(OptionContext& context);

}  // namespace zyk::options
