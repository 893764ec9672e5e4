// Fuzz target: a whole run on a level's lumps after they are read:
// preprocessing, compaction, the sweep with the sight search, sight for
// self-referencing sectors and post-processing. The search must stay finite
// and sound whatever the geometry (crossing, overlapping or degenerate lines).
//
// Input layout: ParseLevelInput in fuzz_file.h; flag bits: 1 = lift the
// distance limit beyond the map, 2 = PERFECT (no preprocessing), 4-7 = the
// preprocessing level (0 to 15).
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>

#include "base/run_settings.h"
#include "fuzz_file.h"
#include "model/compaction.h"
#include "model/model_builder.h"
#include "platform/console.h"
#include "base/run_end.h"
#include "model/reject_matrix.h"
#include "rest_of_run.h"
#include "wad/input_wad.h"
#include "wad/level_reader.h"

// One sweeping thread, so that a finding never depends on thread timing to
// be reproduced; set ZYK_THREADS to fuzz the parallel sweep.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ZYK_THREADS", "1", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zyk::fuzz::LevelInput input;
  if (!zyk::fuzz::ParseLevelInput(data, size, input)) return 0;
  static zyk::fuzz::MemoryFile file;
  file.Set(input.wad.data(), input.wad.size());
  std::string text;
  zyk::platform::Console console(&text);
  try {
    zyk::wad::InputWad wad(console, file.path(), false);
    zyk::wad::LumpName name{};
    wad.LocateLevelLumps(name);
    const zyk::wad::LevelReader level(wad, name, !input.hexen);
    if (level.SectorCount() == 0) return 0;  // the driver stops such a level first
    auto sectors = zyk::model::BuildSectorTable(level, console);
    zyk::model::ReadLinedefs(*sectors, level, console);
    zyk::RunSettings settings;
    settings.noMap = true;
    if (input.flags & 2) settings.maxDistance = 100000;
    settings.perfect = (input.flags & 4) != 0;
    settings.preprocessLevel = static_cast<std::uint8_t>(input.flags >> 4);
    zyk::model::RejectMatrix matrix(sectors->Count());
    zyk::fuzz::RunRestOfRun(settings, *sectors, matrix, {});
  } catch (const zyk::RunEnd&) {
  }
  return 0;
}
