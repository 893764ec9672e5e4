// A map position in 16-bit map units, and exact point equality.
#pragma once

#include <cstdint>

namespace zyk::model {

// A position on the map; y grows upwards (north).
struct MapPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// True if and only if both coordinates are equal; no tolerance is ever applied.
inline bool PointsEqual(MapPoint a, MapPoint b) { return a.x == b.x && a.y == b.y; }

}  // namespace zyk::model
