// Formatting the per-level and total lines of a run over several levels.
#include "display/batch_lines.h"

#include <cstdio>

namespace zyk::display {

namespace {

// snprintf cuts any output longer than the 64-byte buffer instead of writing past its end.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A string already at least `width` long is returned unchanged, so long values widen their column.
std::string PadLeft(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string PadRight(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// Rejected share of all n * n pairs in percent, with one decimal.
std::string Percent(std::int64_t rejected, std::int64_t pairs) {
  // A level of zero sectors has no pairs and shows 0.0% instead of dividing by zero.
  const double share = pairs == 0 ? 0.0 : 100.0 * static_cast<double>(rejected) / pairs;
  return Format("%.1f%%", share);
}

// The count is widened to 64 bits before it is squared: 50,000 sectors give 2,500,000,000 pairs,
// beyond 32 bits.
std::int64_t Pairs(const LevelFigures& level) {
  return std::int64_t{level.sectors} * level.sectors;
}

}  // namespace

std::string GroupedNumber(std::int64_t n) {
  const bool negative = n < 0;
  const std::string digits = std::to_string(negative ? -n : n);
  std::string grouped = negative ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it: in "26902", a
    // comma goes before the '9', giving "26,902".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string LevelLine(const LevelFigures& level) {
  // The table records visible pairs, so rejected pairs are all n * n pairs less those.
  const std::int64_t rejected = Pairs(level) - level.visiblePairs;
  std::string line = PadRight(level.name, 8) + PadLeft(GroupedNumber(level.sectors), 6) +
                     " sectors" + PadLeft(GroupedNumber(rejected), 14) + " rejected" +
                     PadLeft(Percent(rejected, Pairs(level)), 8);
  if (level.warnings > 0) {
    line +=
        "   " + std::to_string(level.warnings) + (level.warnings == 1 ? " warning" : " warnings");
  }
  return line + PadLeft(Format("%.2f s", level.seconds), 11) + "\n";
}

std::string TotalLine(const std::vector<LevelFigures>& levels, double seconds,
                      const std::string& saved) {
  // The pairs and rejected pairs of all levels are summed before one division, so larger levels
  // weigh more than they would in an average of the per-level percentages.
  std::int64_t pairs = 0;
  std::int64_t rejected = 0;
  for (const LevelFigures& level : levels) {
    pairs += Pairs(level);
    rejected += Pairs(level) - level.visiblePairs;
  }
  return std::to_string(levels.size()) + (levels.size() == 1 ? " level   " : " levels   ") +
         Percent(rejected, pairs) + " rejected   " + Format("%.2f s", seconds) +
         "   saved: " + saved + "\n";
}

}  // namespace zyk::display
