// Ordering the portals of each sector round the sector, so that nearby portals come together.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/map_point.h"

namespace zyk::sight {

// The portals numbered firstOfSector[s] up to (not including)
// firstOfSector[s + 1] belong to sector s; ends[i] are the ends of portal i
// and box[s] two opposite corners of a box around sector s. Returns, for
// each place, the number of the portal put there: each sector's portals
// keep their places among themselves, in the order of the direction of
// their middles seen from the middle of the box, counted from the positive
// x axis round to the left (a portal whose middle is the box's middle
// first; equal directions in number order).
std::vector<std::int32_t> RoundOrder(
    const std::vector<std::pair<model::MapPoint, model::MapPoint>>& ends,
    const std::vector<std::int32_t>& firstOfSector,
    const std::vector<std::pair<model::MapPoint, model::MapPoint>>& box);

}  // namespace zyk::sight
