// Writing new REJECT lumps into the WAD or its copy.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "wad/input_wad.h"

namespace zyk::platform {
class Console;
}

namespace zyk::wad {

// The new REJECT lump of the level whose marker is directory entry `markerEntry`.
struct LevelTable {
  std::int32_t markerEntry = 0;
  std::vector<std::uint8_t> table;
};

// Writes the WAD with the new REJECT lumps to `target` (the input WAD
// itself or the output file), level after level, each exactly as a run over
// that level alone would on the file the levels before it left: when the
// level's old lump is at least as large, the table overwrites its first
// bytes and the rest of the old lump becomes 255; when it is smaller,
// everything from the old lump on moves towards the end by the difference
// ("Previous REJECT size wrong. Relocating REJECT map."), and the header and
// every directory entry behind the lump are corrected. The new file is
// complete and on disk before it replaces the target, in one step.
void SaveRejects(const InputWad& wad, const std::string& target, std::span<const LevelTable> tables,
                 platform::Console& console);

}  // namespace zyk::wad
