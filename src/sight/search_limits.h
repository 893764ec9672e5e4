// The limits of a sight search and the switches of its narrow mends, fixed for a whole sweep.
#pragma once

#include <cstdint>

#include "base/run_settings.h"

namespace zyk::sight {

// Narrow mends of known false rejects, all on in a run. Each can be
// switched off so that the benchmark can measure what it changes.
struct SearchMends {
  // A line of the crossed sector lying wholly on or behind the entry line
  // cannot stop sight that has crossed the entry line: the wall walk
  // passes over it.
  bool passLinesBehindEntry = true;
  // In the fan tests of a free-standing wall, a wall end equal to the head
  // point of the opposite chain is not inside the fan.
  bool fanExcludesOppositeHead = true;
  // A wall from the region between the lines on the left to the one on the
  // right that reaches behind the entry line blocks when K or M lies on its
  // far side; otherwise it does nothing.
  bool wallAcrossBlocksOnEitherEnd = true;
};

// The limits of a search.
struct SearchLimits {
  // A path stops once it holds this many closed sectors.
  int doorLimit = kNoDoorLimit;
  // Squared distance limit in map units squared, measured from the source
  // line's ends to a portal's ends beyond the first sector.
  std::int64_t maxDistanceSquared = std::int64_t{kDefaultMaxDistance} * kDefaultMaxDistance;
  SearchMends mends;
};

}  // namespace zyk::sight
