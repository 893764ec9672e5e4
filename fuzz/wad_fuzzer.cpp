// Fuzz target: the WAD header and directory reader, the level search and the
// location and loading of the level's lumps, fed whole WAD files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "platform/console.h"
#include "base/run_end.h"
#include "wad/input_wad.h"
#include "wad/level_reader.h"

namespace {

// Opens the WAD, searches for `level` (the first marker when empty), lists
// and validates its lumps and loads them; an error stop is a normal end.
void ReadLevel(const std::string& path, const char* level, bool doomFormat) {
  std::string text;
  zyk::platform::Console console(&text);
  try {
    zyk::wad::InputWad wad(console, path, false);
    zyk::wad::LumpName name{};
    if (level != nullptr) {
      name = zyk::wad::MakeLumpName(level);
      wad.FindLevelMarker(name);
    }
    wad.LocateLevelLumps(name);
    zyk::wad::LevelReader reader(wad, name, doomFormat);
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
  static zyk::fuzz::MemoryFile file;
  file.Set(data, size);
  ReadLevel(file.path(), nullptr, true);
  ReadLevel(file.path(), "MAP01", true);
  ReadLevel(file.path(), "E1M1", false);
  return 0;
}
