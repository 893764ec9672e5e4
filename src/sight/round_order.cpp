// Ordering the portals of each sector by direction round the middle of its box.
#include "sight/round_order.h"

#include <algorithm>

namespace zyk::sight {

namespace {

using model::MapPoint;

// True when the direction of a comes before that of b, counted from the
// positive x axis round to the left; the null vector comes first.
bool TurnsLess(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
  const auto half = [](std::int64_t x, std::int64_t y) {
    if (x == 0 && y == 0) return 0;
    return y > 0 || (y == 0 && x > 0) ? 1 : 2;
  };
  const int ha = half(ax, ay), hb = half(bx, by);
  if (ha != hb) return ha < hb;
  return ax * by - ay * bx > 0;
}

}  // namespace

std::vector<std::int32_t> RoundOrder(const std::vector<std::pair<MapPoint, MapPoint>>& ends,
                                     const std::vector<std::int32_t>& firstOfSector,
                                     const std::vector<std::pair<MapPoint, MapPoint>>& box) {
  std::vector<std::int32_t> order(ends.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
  for (std::size_t s = 0; s + 1 < firstOfSector.size(); ++s) {
    // Twice a portal's middle less twice the box's middle.
    const MapPoint low = box[s].first, high = box[s].second;
    const auto dx = [&](std::int32_t j) {
      return std::int64_t{ends[j].first.x} + ends[j].second.x - low.x - high.x;
    };
    const auto dy = [&](std::int32_t j) {
      return std::int64_t{ends[j].first.y} + ends[j].second.y - low.y - high.y;
    };
    std::stable_sort(
        order.begin() + firstOfSector[s], order.begin() + firstOfSector[s + 1],
        [&](std::int32_t a, std::int32_t b) { return TurnsLess(dx(a), dy(a), dx(b), dy(b)); });
  }
  return order;
}

}  // namespace zyk::sight
