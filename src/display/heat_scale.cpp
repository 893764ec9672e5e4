// Viewer counts from the REJECT table and the colour scale of the picture.
#include "display/heat_scale.h"

#include <algorithm>
#include <array>

namespace zyk::display {

namespace {

// Blue, light blue, pale yellow, orange, red: light enough everywhere for
// dark walls to show on them.
constexpr std::array<Rgb, 5> kStops = {{
    {0x45, 0x75, 0xb4},
    {0x91, 0xbf, 0xdb},
    {0xff, 0xff, 0xbf},
    {0xfc, 0x8d, 0x59},
    {0xd7, 0x30, 0x27},
}};

// a + (b - a) * num / den, rounded to nearest, for 0 <= num <= den.
std::uint8_t Blend(std::uint8_t a, std::uint8_t b, std::int64_t num, std::int64_t den) {
  const std::int64_t delta = (static_cast<std::int64_t>(b) - a) * num;
  const std::int64_t half = den / 2;
  const std::int64_t step = delta >= 0 ? (delta + half) / den : -((-delta + half) / den);
  return static_cast<std::uint8_t>(a + step);
}

}  // namespace

std::vector<std::int32_t> ViewerCounts(const model::RejectMatrix& table) {
  const std::int32_t n = table.SectorCount();
  std::vector<std::int32_t> counts(static_cast<std::size_t>(n), 0);
  for (std::int32_t from = 0; from < n; ++from) {
    for (std::int32_t to = 0; to < n; ++to) {
      if (!table.IsRejected(from, to)) ++counts[static_cast<std::size_t>(to)];
    }
  }
  return counts;
}

Rgb HeatColour(std::int32_t count, std::int32_t maxCount) {
  if (maxCount <= 0 || count <= 0) return kStops.front();
  if (count >= maxCount) return kStops.back();
  // Position on the scale in units of 1 / (4 * maxCount): four segments.
  const std::int64_t segments = kStops.size() - 1;
  const std::int64_t pos = static_cast<std::int64_t>(count) * segments;
  const std::size_t seg = static_cast<std::size_t>(pos / maxCount);
  const std::int64_t within = pos - static_cast<std::int64_t>(seg) * maxCount;
  const Rgb& a = kStops[seg];
  const Rgb& b = kStops[std::min(seg + 1, kStops.size() - 1)];
  return {Blend(a.r, b.r, within, maxCount), Blend(a.g, b.g, within, maxCount),
          Blend(a.b, b.b, within, maxCount)};
}

std::string ColourText(Rgb c) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s = "#";
  for (std::uint8_t v : {c.r, c.g, c.b}) {
    s += kHex[v >> 4];
    s += kHex[v & 15];
  }
  return s;
}

}  // namespace zyk::display
