// A run over one level: the console shows its progress, the map its search.
#pragma once

#include "base/run_end.h"
#include "base/run_settings.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "wad/input_wad.h"
#include "wad/level_directory.h"

namespace zyk::driver {

// Processes `level` of the open WAD and saves its table: the texts of a
// run over one level, the map window when it can be shown, trace mode, and
// the closing statistics. Every way it ends early is a RunEnd.
// A check (-CHECK) saves nothing and returns kUnsafe when it found pairs the
// existing table wrongly rejects.
ExitStatus RunSingleLevel(const RunSettings& settings, const wad::LevelMarker& level,
                          wad::InputWad& wad, platform::Console& console,
                          platform::Keyboard& keyboard);

}  // namespace zyk::driver
