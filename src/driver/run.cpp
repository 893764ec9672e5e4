// The start of every run: the command line, the levels, and the one place where a run's end becomes
// its text and status.
#include "driver/run.h"

#include <new>
#include <optional>

#include "base/run_end.h"
#include "base/run_settings.h"
#include "base/text.h"
#include "driver/batch_run.h"
#include "driver/command_line.h"
#include "driver/level_selection.h"
#include "driver/single_level_run.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/replacement_file.h"

namespace zyk::driver {

namespace {

ExitStatus Execute(const std::vector<std::string>& args, platform::Console& console,
                   platform::Keyboard& keyboard) {
  // The console is quiet from the start when the run will be: the WAD's
  // header is read (and told) as soon as its name is met.
  console.SetQuiet(QuietAsked(args) || SeveralLevelsAsked(args));
  RunSettings settings;
  std::optional<wad::InputWad> wad;
  ParseCommandLine(args, settings, console, wad);
  // The WAD that will be replaced, and the picture, must be writable; say so
  // before any work.
  platform::CheckReplaceable(settings.outputName);
  if (!settings.picturePath.empty()) platform::CheckReplaceable(settings.picturePath);
  const std::vector<wad::LevelMarker> levels = SelectLevels(settings, *wad);
  console.SetQuiet(settings.quiet);
  if (levels.size() == 1) return RunSingleLevel(settings, levels.front(), *wad, console, keyboard);
  return RunLevels(settings, levels, *wad, console, keyboard);
}

}  // namespace

int Main(const std::vector<std::string>& args, platform::Console& console,
         platform::Keyboard& keyboard) {
  try {
    const ExitStatus status = Execute(args, console, keyboard);
    console.Flush();
    return static_cast<int>(status);
  } catch (const RunEnd& end) {
    // The usage text and the version are the answers the user asked for;
    // every other end is an error or a stop, told on standard error.
    if (end.status() == ExitStatus::kSuccess) {
      console.WriteResult(end.text());
    } else {
      console.WriteError(end.text());
    }
    console.Flush();
    return static_cast<int>(end.status());
  } catch (const std::bad_alloc&) {
    console.ErrorLine("Error: out of memory.");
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
