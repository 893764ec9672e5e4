// The run sequence from the command line to the closing statistics.
#pragma once

#include <string>
#include <vector>

namespace zyk::platform {
class Console;
class Keyboard;
}  // namespace zyk::platform

namespace zyk::driver {

// Runs zyk with the given arguments (without the program name) and returns
// the exit status. This is the one place where every way a run can end
// becomes its console text and exit status.
int Main(const std::vector<std::string>& args);

// The same with a given console and keyboard (tests).
int Main(const std::vector<std::string>& args, platform::Console& console,
         platform::Keyboard& keyboard);

}  // namespace zyk::driver
