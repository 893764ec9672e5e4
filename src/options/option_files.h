// Reading ZYK.CFG and the WAD's own .REJ option file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/run_settings.h"
#include "model/reject_matrix.h"
#include "model/sector_table.h"
#include "wad/level_reader.h"

namespace zyk::platform {
class Console;
}

namespace zyk::options {

// Sector pairs (from, to) that the option files force to be rejected, in
// the order they were added (over both files). EXCLUDE ends the run rather
// than add a pair beyond kCapacity.
struct ForcedRejectPairs {
  static constexpr std::size_t kCapacity = 10100;
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
};

// What the option files may read and change; owned by the driver.
struct OptionContext {
  RunSettings& settings;
  model::SectorTable& sectors;
  model::RejectMatrix& matrix;
  ForcedRejectPairs& forced;
  const wad::LevelReader& level;
  platform::Console& console;
};

// Reads "ZYK.CFG" from settings.configDir, then settings.wadDir +
// settings.wadBaseName + ".REJ" (printing "Reading option file..." for it),
// each when it exists and can be read; names are matched without regard to
// case. The line counter of the reports runs on from the first file into
// the second. Every error ends the run (RunEnd).
void ReadOptionFiles(OptionContext& context);

}  // namespace zyk::options
