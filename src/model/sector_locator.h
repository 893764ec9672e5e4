// Finding the sector whose space holds a point, from the level's own lines, in exact arithmetic.
#pragma once

#include <cstdint>
#include <vector>

#include "model/map_point.h"
#include "model/sector_table.h"

namespace zyk::model {

// A point in fine units: 1 map unit = kFineScale fine units.
struct FinePoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
};
inline constexpr std::int64_t kFineScale = 1024;

// Locates points among directed lines, each with its sector on the right:
// the sector of a point is that of the nearest line a ray from the point
// towards +x crosses, on the side the ray leaves the point from. Exact:
// every decision is made on 64- and 128-bit integer products.
class SectorLocator {
 public:
  // Adds the line p1->p2 with `rightSector` on its right-hand side.
  void Add(model::MapPoint p1, model::MapPoint p2, std::int32_t rightSector);
  // Every line of every sector list of the table (walls, then portals:
  // call it after the line-list compaction, or once per list before it).
  void AddSectorLines(const model::SectorTable& sectors);

  // The sector around `p`, or -1 when the ray meets no line with p on its
  // right (outside the map, or in a gap between sectors), or -2 when p lies
  // exactly on a line or the ray meets a vertex (coordinates chosen with y
  // not a multiple of kFineScale never do).
  std::int32_t Locate(FinePoint p) const;

  // A point 1/8 unit beside the middle of the line a->b, on its right
  // (`right`) or left, nudged off the rows of vertices.
  static FinePoint Beside(model::MapPoint a, model::MapPoint b, bool right);

 private:
  struct Line {
    std::int64_t x1, y1, x2, y2;  // fine units
    std::int32_t sector;
  };
  std::vector<Line> lines_;
};

}  // namespace zyk::model
