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

#include "driver/run_settings.h"
#include "fuzz_file.h"
#include "model/compaction.h"
#include "model/model_builder.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"
#include "reject/map_display.h"
#include "reject/postprocess.h"
#include "reject/preprocess.h"
#include "reject/reject_matrix.h"
#include "sight/sweep.h"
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
  zyk::platform::Keyboard keyboard(false);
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
    if (!settings.perfect) zyk::reject::Preprocess(*sectors, settings.preprocessLevel);
    zyk::model::CompactLineLists(*sectors);
    zyk::reject::RejectMatrix matrix(sectors->Count());
    zyk::reject::MapDisplay display;
    zyk::sight::SweepContext sweep{*sectors, matrix,  settings, nullptr, 2000,
                                   display,  console, keyboard};
    zyk::sight::RunSweep(sweep);
    zyk::sight::GiveSelfReferencingSectorsSight(*sectors, matrix);
    zyk::reject::PostProcess(*sectors, matrix, console, keyboard);
  } catch (const zyk::RunEnd&) {
  }
  return 0;
}
