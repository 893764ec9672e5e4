// Witness candidates built from the search's evidence, each verified exactly before it counts.
#include "reject/witness.h"

#include <algorithm>
#include <array>

#include "model/fine_geometry.h"
#include "model/fine_line.h"

namespace zyk::reject {

namespace {

using model::FineLine;
using model::FineOf;
using model::FinePoint;

// The grids witness ends are rounded to, coarse first (ends a reader can
// check by hand), each with the distance of the ends from the line they
// lie behind or beyond (the source line, K->M, a sector's line): mostly
// long enough that rounding cannot bring an end back across its line; the
// last one, for windows that pass within a hair of a corner, is tried
// once all else failed.
struct Scale {
  std::int64_t grid;
  std::int64_t step;
};
constexpr std::array<Scale, 4> kScales = {{{512, 2048}, {64, 256}, {1, 16}, {1, 2}}};

// How many of a sector's lines are tried for a point inside it.
constexpr std::uint32_t kLinesPerSector = 24;

// The larger coordinate difference of p and q, at least 1.
std::int64_t MaxNorm(model::MapPoint p, model::MapPoint q) {
  const std::int64_t dx = std::int64_t{q.x} - p.x, dy = std::int64_t{q.y} - p.y;
  return std::max<std::int64_t>({1, dx < 0 ? -dx : dx, dy < 0 ? -dy : dy});
}

FinePoint Midpoint(FinePoint p, FinePoint q) { return {(p.x + q.x) / 2, (p.y + q.y) / 2}; }

// p moved by `distance` fine units (maximum norm) along the right-hand
// normal of the direction u, or along the left-hand one for a negative distance.
FinePoint Beside(FinePoint p, FinePoint u, std::int64_t distance) {
  const std::int64_t span = std::max(u.x < 0 ? -u.x : u.x, u.y < 0 ? -u.y : u.y);
  return {
      p.x + static_cast<std::int64_t>(model::RoundDiv(static_cast<__int128>(u.y) * distance, span)),
      p.y +
          static_cast<std::int64_t>(model::RoundDiv(static_cast<__int128>(-u.x) * distance, span))};
}

// The lines through a sight window tried in turn: blends of the two extreme
// lines (which pass through their crossing, between them, the heavier
// weights turning towards one of them), the line from the middle of the
// source line to the middle of K->M, and the balanced blend moved a little
// to either side (the crossing of the extreme lines can be a corner of the
// corridor itself).
std::array<FineLine, 10> WindowLines(const SightEvidence& e) {
  const FineLine l1 = model::LineThrough(FineOf(e.nearLeft), FineOf(e.farRight));
  const FineLine l2 = model::LineThrough(FineOf(e.nearRight), FineOf(e.farLeft));
  // Weights that make the two lines count alike whatever their lengths.
  const std::int64_t w1 = MaxNorm(e.nearRight, e.farLeft), w2 = MaxNorm(e.nearLeft, e.farRight);
  const FineLine balanced = model::Blend(l1, w1, l2, w2);
  const FineLine middles = model::LineThrough(Midpoint(FineOf(e.sourceP1), FineOf(e.sourceP2)),
                                              Midpoint(FineOf(e.k), FineOf(e.m)));
  return {balanced,
          model::Blend(l1, 3 * w1, l2, w2),
          model::Blend(l1, w1, l2, 3 * w2),
          middles,
          model::Blend(l1, 8 * w1, l2, w2),
          model::Blend(l1, w1, l2, 8 * w2),
          model::Shifted(balanced, 256),
          model::Shifted(balanced, -256),
          model::Shifted(balanced, 16),
          model::Shifted(balanced, -16)};
}

}  // namespace

WitnessFinder::WitnessFinder(std::span<const model::MapLine> lines, std::int32_t sectorCount)
    : lines_(lines.begin(), lines.end()), grid_(lines), sectorCount_(sectorCount) {
  const std::size_t n = static_cast<std::size_t>(std::max(sectorCount, 0));
  std::vector<std::uint32_t> count(n + 1, 0);
  auto each = [&](auto&& take) {
    for (std::uint32_t i = 0; i < lines_.size(); ++i) {
      const model::MapLine& l = lines_[i];
      if (l.right >= 0 && l.right < sectorCount) take(l.right, i);
      if (l.left >= 0 && l.left < sectorCount && l.left != l.right) take(l.left, i);
    }
  };
  each([&](std::int32_t s, std::uint32_t) { ++count[static_cast<std::size_t>(s) + 1]; });
  for (std::size_t s = 1; s <= n; ++s) count[s] += count[s - 1];
  sectorStart_ = count;
  sectorLines_.resize(count[n]);
  each([&](std::int32_t s, std::uint32_t i) {
    sectorLines_[count[static_cast<std::size_t>(s)]++] = i;
  });
}

bool WitnessFinder::Verify(const Witness& w) const {
  if (w.from < 0 || w.from >= sectorCount_ || w.to < 0 || w.to >= sectorCount_) return false;
  if (!model::WithinFineLimit(w.a) || !model::WithinFineLimit(w.b)) return false;
  if (w.from == w.to && !model::FinePointsEqual(w.a, w.b)) return false;
  return grid_.Locate(w.a) == w.from && grid_.Locate(w.b) == w.to &&
         !grid_.MeetsBlockingLine(w.a, w.b);
}

std::optional<Witness> WitnessFinder::Find(const SightEvidence& e) const {
  if (e.from < 0 || e.from >= sectorCount_ || e.to < 0 || e.to >= sectorCount_) return std::nullopt;
  if (e.pathLength <= 1 || e.from == e.to) {
    if (e.from != e.to) return std::nullopt;
    return InsideSector(e.from);
  }
  if (e.pathLength == 2) return AcrossSourceLine(e);
  return ThroughWindow(e);
}

std::optional<Witness> WitnessFinder::InsideSector(std::int32_t s) const {
  const std::uint32_t begin = sectorStart_[static_cast<std::size_t>(s)];
  const std::uint32_t end =
      std::min(sectorStart_[static_cast<std::size_t>(s) + 1], begin + kLinesPerSector);
  for (const Scale& scale : kScales) {
    for (std::uint32_t k = begin; k < end; ++k) {
      const model::MapLine& l = lines_[sectorLines_[k]];
      const FinePoint p1 = FineOf(l.p1), p2 = FineOf(l.p2);
      const FinePoint u{p2.x - p1.x, p2.y - p1.y};
      if (u.x == 0 && u.y == 0) continue;
      const std::int64_t toward = l.right == s ? scale.step : -scale.step;
      const FinePoint p = model::OnGrid(Beside(Midpoint(p1, p2), u, toward), scale.grid);
      const Witness w{s, s, p, p};
      if (Verify(w)) return w;
    }
  }
  return std::nullopt;
}

std::optional<Witness> WitnessFinder::AcrossSourceLine(const SightEvidence& e) const {
  const FinePoint p1 = FineOf(e.sourceP1), p2 = FineOf(e.sourceP2);
  const FinePoint u{p2.x - p1.x, p2.y - p1.y};
  if (u.x == 0 && u.y == 0) return std::nullopt;
  // Points along the source line: the middle, then a quarter from either end.
  constexpr std::array<std::pair<int, int>, 3> kAlong = {{{1, 2}, {1, 4}, {3, 4}}};
  for (const Scale& scale : kScales) {
    for (const auto& [num, den] : kAlong) {
      const FinePoint at{p1.x + u.x * num / den, p1.y + u.y * num / den};
      const Witness w{e.from, e.to, model::OnGrid(Beside(at, u, scale.step), scale.grid),
                      model::OnGrid(Beside(at, u, -scale.step), scale.grid)};
      if (Verify(w)) return w;
    }
  }
  return std::nullopt;
}

std::optional<Witness> WitnessFinder::ThroughWindow(const SightEvidence& e) const {
  const std::array<FineLine, 10> lines = WindowLines(e);
  // The ends lie where the candidate crosses the source line moved back
  // into `from` (on its right) and K->M moved on into `to` (on its left):
  // a step measured off the crossed line, however flat the crossing.
  const FineLine source = model::LineThrough(FineOf(e.sourceP1), FineOf(e.sourceP2));
  const FineLine entry = model::LineThrough(FineOf(e.k), FineOf(e.m));
  for (const Scale& scale : kScales) {
    const FineLine behind = model::Shifted(source, scale.step);
    const FineLine beyond = model::Shifted(entry, -scale.step);
    for (const FineLine& line : lines) {
      if (line.Degenerate()) continue;
      const std::optional<FinePoint> a = model::Meet(line, behind);
      const std::optional<FinePoint> b = model::Meet(line, beyond);
      if (!a || !b) continue;
      const Witness w{e.from, e.to, model::OnGrid(*a, scale.grid), model::OnGrid(*b, scale.grid)};
      if (Verify(w)) return w;
    }
  }
  return std::nullopt;
}

}  // namespace zyk::reject
