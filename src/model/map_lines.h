// The level's linedefs as read, with their side sectors and whether they stop sight.
#pragma once

#include <cstdint>
#include <vector>

#include "model/map_point.h"
#include "wad/level_reader.h"

namespace zyk::model {

// A linedef as it lies on the map: from p1 to p2, `right` the sector of its
// right sidedef and `left` that of its left sidedef, -1 where there is no
// such sidedef or it names no sector of the level.
struct MapLine {
  MapPoint p1;
  MapPoint p2;
  std::int32_t right = -1;
  std::int32_t left = -1;
  // True unless both sides have a sector and the two-sided flag is set:
  // one-sided lines, and two-sided lines without the flag, stop sight.
  bool blocksSight = true;
};

// Every linedef of the level in file order, straight from the records: the
// walls of the level as read, not the model, which preparation changes.
// Nothing is printed; a record beyond the end of the file ends the run as
// in the model builder.
std::vector<MapLine> ReadMapLines(const wad::LevelReader& level);

}  // namespace zyk::model
