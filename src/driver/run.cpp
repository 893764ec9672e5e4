// The run sequence: every phase in its fixed order, and how a run ends.
#include "driver/run.h"

#include <new>
#include <optional>

#include "driver/command_line.h"
#include "driver/run_settings.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"
#include "wad/input_wad.h"

namespace zyk::driver {

namespace {

void RunSequence(const std::vector<std::string>& args, platform::Console& console,
                 platform::Keyboard& keyboard) {
  (void)keyboard;
  RunSettings settings;
  std::optional<wad::InputWad> wad;
  ParseCommandLine(args, settings, console, wad);
  wad->LocateLevelLumps(settings.levelName);
}

}  // namespace

int Main(const std::vector<std::string>& args, platform::Console& console,
         platform::Keyboard& keyboard) {
  try {
    RunSequence(args, console, keyboard);
    console.Flush();
    return static_cast<int>(ExitStatus::kSuccess);
  } catch (const RunEnd& end) {
    console.Write(end.text());
    console.Flush();
    return static_cast<int>(end.status());
  } catch (const std::bad_alloc&) {
    console.PrintLine("Error: out of memory.");
    console.Flush();
    return static_cast<int>(ExitStatus::kFailure);
  }
}

int Main(const std::vector<std::string>& args) {
  platform::InstallSignalHandlers();
  platform::Console console;
  platform::Keyboard keyboard;
  return Main(args, console, keyboard);
}

}  // namespace zyk::driver
