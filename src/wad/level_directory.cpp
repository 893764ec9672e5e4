// Listing the level markers of a WAD's directory.
#include "wad/level_directory.h"

namespace zyk::wad {

// Reads entries 0 up to the current dirCount by index, leaving the scan cursor untouched. A
// BEHAVIOR entry marks the latest marker as HEXEN; one before any marker is ignored.
std::vector<LevelMarker> ListLevelMarkers(const InputWad& wad) {
  std::vector<LevelMarker> markers;
  const std::int32_t count = wad.lumps().dirCount;
  const LumpName behavior = MakeLumpName("BEHAVIOR");
  for (std::int32_t i = 0; i < count; ++i) {
    const WadDirEntry entry = wad.ReadEntry(i);
    if (IsLevelMarker(entry.lumpName)) {
      markers.push_back({i, entry.lumpName, false});
    } else if (entry.lumpName == behavior && !markers.empty()) {
      markers.back().hexen = true;
    }
  }
  return markers;
}

}  // namespace zyk::wad
