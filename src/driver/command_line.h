// The command line: options, file names and level options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/run_settings.h"
#include "wad/input_wad.h"

namespace zyk::platform {
class Console;
}

namespace zyk::driver {

// Handles the arguments (without the program name) from left to right,
// filling `settings`. The first file name opens the input WAD into `wad`; a
// level option searches its directory at once; a second file name that
// names no file creates it, empty. Every error ends the run (RunEnd); the
// usage text ends it too when no input file was named. On return the input
// WAD is open and `outputName` is set.
void ParseCommandLine(const std::vector<std::string>& args, RunSettings& settings,
                      platform::Console& console, std::optional<wad::InputWad>& wad);

// The 22 lines of the usage text, each ending with CR LF.
std::string UsageText();

}  // namespace zyk::driver
