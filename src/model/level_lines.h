// The level's lines with the sectors on their sides, and each sector's boundary loops.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/map_point.h"
#include "wad/level_reader.h"

namespace zyk::model {

// A linedef as it lies on the map: from `a` to `b`, `front` the sector on
// its right side (the right sidedef's), `back` the sector on its left side
// or -1 for a one-sided line.
struct LevelLine {
  MapPoint a;
  MapPoint b;
  std::int32_t front = 0;
  std::int32_t back = -1;
  // The two-sided flag: without it a line with two sides stops sight like a wall.
  bool twoSided = false;
};

// Every linedef of the level in file order, read straight from the records
// (not from the sector table, which preparation changes). A linedef without
// a right sidedef, or whose right sidedef names no sector of the level, is
// left out; a left sidedef naming no sector of the level counts as no left
// side. Nothing is printed; a record beyond the end of the file ends the run
// as in the model builder.
std::vector<LevelLine> ReadLevelLines(const wad::LevelReader& level);

// The outline of one sector: closed loops of map points, each walked with
// the sector on its right (clockwise around the sector's area, counter-
// clockwise around a hole), the first point not repeated at the end.
struct SectorOutline {
  // True when the sector has lines and all of them close into loops; false
  // leaves `loops` empty (the sector can only be drawn by its lines).
  bool closed = false;
  std::vector<std::vector<MapPoint>> loops;
};

// The outline of every sector 0..sectorCount-1. Each line gives its front
// sector the edge a -> b and its back sector the edge b -> a; lines with the
// same sector on both sides, lines of zero length and sector numbers out of
// range give no edge. A sector's edges close exactly when every map point
// starts as many of them as end there; they are then chained into loops
// (where several edges leave one point, in the order of their end points:
// an even-odd fill of the loops is the same whichever way they are chained).
std::vector<SectorOutline> SectorOutlines(std::span<const LevelLine> lines,
                                          std::int32_t sectorCount);

}  // namespace zyk::model
