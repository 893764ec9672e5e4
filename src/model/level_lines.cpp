// Reading the level's lines for the picture and chaining each sector's lines into loops.
#include "model/level_lines.h"

#include <algorithm>

#include "model/model_builder.h"

namespace zyk::model {

namespace {

// A key ordering map points exactly (x first, then y, both as 16-bit patterns).
std::uint32_t PointKey(MapPoint p) {
  return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.x)) << 16) |
         static_cast<std::uint16_t>(p.y);
}

struct Edge {
  MapPoint from;
  MapPoint to;
};

bool EdgeBefore(const Edge& l, const Edge& r) {
  const std::uint32_t lf = PointKey(l.from);
  const std::uint32_t rf = PointKey(r.from);
  return lf != rf ? lf < rf : PointKey(l.to) < PointKey(r.to);
}

// True when every point starts as many edges as end there.
bool EdgesClose(const std::vector<Edge>& edges) {
  std::vector<std::uint32_t> starts;
  std::vector<std::uint32_t> ends;
  starts.reserve(edges.size());
  ends.reserve(edges.size());
  for (const Edge& e : edges) {
    starts.push_back(PointKey(e.from));
    ends.push_back(PointKey(e.to));
  }
  std::sort(starts.begin(), starts.end());
  std::sort(ends.begin(), ends.end());
  return starts == ends;
}

// Chains edges that close (sorted by EdgeBefore) into loops: each loop starts
// with the first unused edge and goes on, at every point, with the first
// unused edge leaving it, until it is back at its first point.
std::vector<std::vector<MapPoint>> ChainLoops(const std::vector<Edge>& edges) {
  std::vector<std::uint32_t> fromKeys;
  fromKeys.reserve(edges.size());
  for (const Edge& e : edges) fromKeys.push_back(PointKey(e.from));
  // Per group of edges leaving one point (indexed by its first edge): the
  // next unused edge of the group.
  std::vector<std::size_t> next(edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) next[i] = i;
  auto take = [&](std::uint32_t key) {
    const auto group = std::lower_bound(fromKeys.begin(), fromKeys.end(), key) - fromKeys.begin();
    return next[static_cast<std::size_t>(group)]++;
  };
  std::vector<std::vector<MapPoint>> loops;
  std::vector<bool> used(edges.size(), false);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (used[i]) continue;
    std::vector<MapPoint> loop;
    const std::uint32_t start = fromKeys[i];
    std::uint32_t at = start;
    do {
      const std::size_t e = take(at);
      used[e] = true;
      loop.push_back(edges[e].from);
      at = PointKey(edges[e].to);
    } while (at != start);
    loops.push_back(std::move(loop));
  }
  return loops;
}

}  // namespace

std::vector<LevelLine> ReadLevelLines(const wad::LevelReader& level) {
  const std::int32_t sectors = level.SectorCount();
  auto known = [sectors](std::int32_t s) { return s >= 0 && s < sectors; };
  std::vector<LevelLine> lines;
  const std::int32_t count = level.LinedefCount();
  lines.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const wad::LinedefRecord r = level.Linedef(i);
    if (r.rightSidedef == wad::kNoSidedef) continue;
    LevelLine line;
    line.front = level.SidedefSector(r.rightSidedef);
    if (!known(line.front)) continue;
    if (r.leftSidedef != wad::kNoSidedef) {
      const std::int32_t back = level.SidedefSector(r.leftSidedef);
      if (known(back)) line.back = back;
    }
    line.twoSided = (r.flags & wad::kTwoSidedFlag) != 0;
    line.a = MapPointOf(level.Vertex(r.startVertex));
    line.b = MapPointOf(level.Vertex(r.endVertex));
    lines.push_back(line);
  }
  return lines;
}

std::vector<SectorOutline> SectorOutlines(std::span<const LevelLine> lines,
                                          std::int32_t sectorCount) {
  const auto n = static_cast<std::size_t>(std::max<std::int32_t>(sectorCount, 0));
  std::vector<std::vector<Edge>> edges(n);
  auto add = [&](std::int32_t sector, MapPoint from, MapPoint to) {
    if (sector >= 0 && static_cast<std::size_t>(sector) < n) {
      edges[static_cast<std::size_t>(sector)].push_back({from, to});
    }
  };
  for (const LevelLine& l : lines) {
    if (l.front == l.back || PointsEqual(l.a, l.b)) continue;
    add(l.front, l.a, l.b);
    add(l.back, l.b, l.a);
  }
  std::vector<SectorOutline> outlines(n);
  for (std::size_t s = 0; s < n; ++s) {
    std::vector<Edge>& own = edges[s];
    if (own.empty() || !EdgesClose(own)) continue;
    std::sort(own.begin(), own.end(), EdgeBefore);
    outlines[s].closed = true;
    outlines[s].loops = ChainLoops(own);
  }
  return outlines;
}

}  // namespace zyk::model
