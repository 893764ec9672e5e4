// Reading the level's linedefs with their side sectors and the two-sided flag.
#include "model/map_lines.h"

namespace zyk::model {

namespace {

// The sector of sidedef `side`, or -1 when there is none or it lies outside the level.
std::int32_t SideSector(const wad::LevelReader& level, std::uint16_t side) {
  if (side == wad::kNoSidedef) return -1;
  const std::int32_t sector = level.SidedefSector(side);
  return sector >= 0 && sector < level.SectorCount() ? sector : -1;
}

}  // namespace

std::vector<MapLine> ReadMapLines(const wad::LevelReader& level) {
  std::vector<MapLine> lines;
  lines.reserve(static_cast<std::size_t>(level.LinedefCount()));
  for (std::int32_t i = 0; i < level.LinedefCount(); ++i) {
    const wad::LinedefRecord r = level.Linedef(i);
    MapLine line;
    const wad::VertexRecord v1 = level.Vertex(r.startVertex);
    const wad::VertexRecord v2 = level.Vertex(r.endVertex);
    line.p1 = {v1.x, v1.y};
    line.p2 = {v2.x, v2.y};
    line.right = SideSector(level, r.rightSidedef);
    line.left = SideSector(level, r.leftSidedef);
    line.blocksSight = line.right < 0 || line.left < 0 || (r.flags & wad::kTwoSidedFlag) == 0;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace zyk::model
