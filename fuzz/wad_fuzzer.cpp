// Fuzz target: the WAD header and directory reader, the level search and the
// location and loading of the level's lumps, fed whole WAD files.
#include <cstddef>
#include <cstdint>

#include "base/run_end.h"
#include "support/level_loader.h"

namespace {

// Opens the WAD, searches for `level` (the first marker when empty), lists
// and validates its lumps and loads them in the level's format; an error
// stop is a normal end.
void ReadLevel(const zyk::test::Bytes& wad, const char* level) {
  try {
    const zyk::test::OpenLevel open(wad, level);
    const zyk::wad::LevelReader& reader = open.reader();
    // Touch the last record of each lump and one far beyond, as the model
    // builder may.
    if (reader.SectorCount() > 0) {
      std::int16_t floor = 0;
      std::int16_t ceiling = 0;
      reader.SectorHeights(reader.SectorCount() - 1, floor, ceiling);
    }
    if (reader.LinedefCount() > 0) reader.Linedef(reader.LinedefCount() - 1);
    reader.Vertex(0xFFFF);
  } catch (const zyk::RunEnd&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zyk::test::Bytes wad(data, data + size);
  ReadLevel(wad, "");
  ReadLevel(wad, "MAP01");
  ReadLevel(wad, "E1M1");
  return 0;
}
