// Fuzz target: the model builder (sector table, linedef pass, compaction of
// the line lists) fed a level's SECTORS, VERTEXES, LINEDEFS and SIDEDEFS
// (input layout: ParseLevelInput in fuzz_file.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "model/compaction.h"
#include "model/model_builder.h"
#include "platform/console.h"
#include "base/run_end.h"
#include "wad/input_wad.h"
#include "wad/level_reader.h"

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
    auto table = zyk::model::BuildSectorTable(level, console);
    zyk::model::ReadLinedefs(*table, level, console);
    zyk::model::CompactLineLists(*table);
  } catch (const zyk::RunEnd&) {
  }
  return 0;
}
