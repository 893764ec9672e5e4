// How many sectors can see each sector, and the heat-map colours of those counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/reject_matrix.h"

namespace zyk::display {

// Per sector s: the number of sectors `from` (s itself included) with
// !table.IsRejected(from, s), that is the sectors that can see s.
std::vector<std::int32_t> ViewerCounts(const model::RejectMatrix& table);

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour of `count` on a scale from 0 (blue, seen by few) through pale
// yellow to `maxCount` (red, seen by many), interpolated in integers between
// five fixed colours. A count beyond the scale takes its end's colour; a
// scale with maxCount <= 0 shows everything as 0.
Rgb HeatColour(std::int32_t count, std::int32_t maxCount);

// "#rrggbb" in lower-case hexadecimal.
std::string ColourText(Rgb c);

}  // namespace zyk::display
