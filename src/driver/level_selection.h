// Which levels of the WAD a run processes.
#pragma once

#include <vector>

#include "base/run_settings.h"
#include "wad/input_wad.h"
#include "wad/level_directory.h"

namespace zyk::driver {

// The levels the command line asks for, in the order to process them:
// every level with -ALL, the named ones in the order given, or else the
// first level of the WAD. A WAD without any level, or a named level it does
// not hold, ends the run with a message that names it and lists the levels
// the WAD holds.
std::vector<wad::LevelMarker> SelectLevels(const RunSettings& settings, const wad::InputWad& wad);

}  // namespace zyk::driver
