// A run over several levels: computed side by side, saved in one replacement, told one line each.
#pragma once

#include <vector>

#include "base/run_end.h"
#include "base/run_settings.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "wad/input_wad.h"
#include "wad/level_directory.h"

namespace zyk::driver {

// Processes `levels` of the open WAD on the threads the user allows, each
// level as if run alone (its own option-file sections and settings), and
// saves all their tables into the WAD or its copy in one replacement. The
// console gets one line per level, in order, as soon as it and the levels
// before it are done, then a total line; warnings go to standard error,
// named by level. Every way it ends early is a RunEnd; nothing is written
// to a WAD then.
// A check (-CHECK) saves nothing: one verdict line per level, and kUnsafe
// when any level has pairs its existing table wrongly rejects.
ExitStatus RunLevels(const RunSettings& settings, const std::vector<wad::LevelMarker>& levels,
                     wad::InputWad& wad, platform::Console& console, platform::Keyboard& keyboard);

}  // namespace zyk::driver
