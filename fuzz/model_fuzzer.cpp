// Fuzz target: the model builder (sector table, linedef pass, compaction of
// the line lists) fed a level's SECTORS, VERTEXES, LINEDEFS and SIDEDEFS
// (input layout: ParseLevelInput in level_input.h).
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/run_end.h"
#include "level_input.h"
#include "model/compaction.h"
#include "support/level_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zyk::fuzz::LevelInput input;
  if (!zyk::fuzz::ParseLevelInput(data, size, input)) return 0;
  try {
    const zyk::test::OpenLevel level(std::move(input.wad));
    if (level.reader().SectorCount() == 0) return 0;  // the driver stops such a level first
    const auto model = level.BuildModel();
    zyk::model::CompactLineLists(*model.sectors);
  } catch (const zyk::RunEnd&) {
  }
  return 0;
}
