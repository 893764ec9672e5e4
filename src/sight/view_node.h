// A point of a view chain, tagged with the recursion level that made it.
#pragma once

#include <cstdint>

#include "model/map_point.h"

namespace zyk::sight {

// One constraining point (a portal end or a wall corner) of the left or the
// right view chain. `next` leads to the next older point, towards the source
// line.
struct ViewNode {
  model::MapPoint point;
  ViewNode* next = nullptr;
  std::int16_t level = 0;
};

}  // namespace zyk::sight
