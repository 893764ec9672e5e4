// Building the sector table and its line lists from the level's lumps.
#pragma once

#include <memory>

#include "model/sector_table.h"
#include "wad/level_reader.h"

namespace zyk::platform {
class Console;
}

namespace zyk::model {

// The map point of a vertex record.
inline MapPoint MapPointOf(wad::VertexRecord v) { return MapPoint{v.x, v.y}; }

// Prints "initializing N sectors" and creates one record per SECTORS entry,
// closed when its floor and ceiling heights are equal.
std::unique_ptr<SectorTable> BuildSectorTable(const wad::LevelReader& level,
                                              platform::Console& console);

// The linedef pass: every linedef in file order becomes walls or a pair of
// twin portals of the sectors on its sides, and widens the map extents.
// Malformed linedefs are dropped, some with a warning. Returns true when a
// warning was printed.
bool ReadLinedefs(SectorTable& sectors, const wad::LevelReader& level, platform::Console& console);

}  // namespace zyk::model
