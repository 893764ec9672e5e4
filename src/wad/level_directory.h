// The levels a WAD's directory holds.
#pragma once

#include <cstdint>
#include <vector>

#include "wad/input_wad.h"
#include "wad/wad_format.h"

namespace zyk::wad {

// A level marker of the directory: its entry number and name.
struct LevelMarker {
  std::int32_t entry = 0;
  LumpName name{};
  // The level has a BEHAVIOR lump (before the next marker): a HEXEN level,
  // whose linedefs are 16 bytes.
  bool hexen = false;
};

// Every level marker of the WAD's directory, in directory order. Reads the
// whole directory of the header; call it before the level's lumps are
// located.
std::vector<LevelMarker> ListLevelMarkers(const InputWad& wad);

}  // namespace zyk::wad
