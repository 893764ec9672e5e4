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
// filling `settings`. The first file name opens the input WAD into `wad`;
// level options are collected in `levelNames`; a second file name that
// names no file creates it, empty. Every error ends the run (RunEnd); the
// usage text ends it too when no input file was named or help was asked
// for, and the version line when the version was. On return the input WAD
// is open and `outputName` is set.
void ParseCommandLine(const std::vector<std::string>& args, RunSettings& settings,
                      platform::Console& console, std::optional<wad::InputWad>& wad);

// True when the arguments hold -QUIET, or more than one level option or
// -ALL: looked at before the parse, which tells the WAD's header at once.
bool QuietAsked(const std::vector<std::string>& args);
bool SeveralLevelsAsked(const std::vector<std::string>& args);

// The usage text, each line ending with CR LF.
std::string UsageText();
// The version line (ending with LF).
std::string VersionText();

// The program's version.
inline constexpr const char* kVersion = "2.3";

}  // namespace zyk::driver
