// The lines of a run over several levels: one per level, then the total.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyk::display {

// What the line of one finished level tells.
struct LevelFigures {
  std::string name;
  std::int32_t sectors = 0;
  std::int64_t visiblePairs = 0;
  int warnings = 0;
  double seconds = 0;
};

// "MAP01     198 sectors     26,902 rejected   68.6%   0.07 s", with
// "   2 warnings" before the seconds when there were any; LF ends it.
std::string LevelLine(const LevelFigures& level);

// "32 levels   84.0% rejected   1.23 s   saved: /path/out.wad": the
// pooled share of rejected pairs of all levels; LF ends it.
std::string TotalLine(const std::vector<LevelFigures>& levels, double seconds,
                      const std::string& saved);

// `n` with a comma between groups of three digits ("26,902").
std::string GroupedNumber(std::int64_t n);

}  // namespace zyk::display
