// Closing lines and adding sight rules, reading the named linedefs from the WAD.
#include "options/line_commands.h"

#include <cstdint>

#include "model/model_builder.h"
#include "model/sector_ops.h"
#include "options/number_readers.h"
#include "wad/wad_format.h"

namespace zyk::options {

namespace {

using model::MapPoint;

// A linedef's end points and sidedefs as read from the WAD.
struct LineEnds {
  MapPoint p1;  // start vertex
  MapPoint p2;  // end vertex
  std::uint16_t right = wad::kNoSidedef;
  std::uint16_t left = wad::kNoSidedef;
};

LineEnds ReadLineEnds(const Reader& reader, std::int64_t linedef) {
  const wad::LevelReader& level = reader.context.level;
  const wad::LinedefRecord r = level.Linedef(linedef);
  LineEnds ends;
  ends.p1 = model::MapPointOf(level.Vertex(r.startVertex));
  ends.p2 = model::MapPointOf(level.Vertex(r.endVertex));
  ends.right = r.rightSidedef;
  ends.left = r.leftSidedef;
  return ends;
}

bool Usable(const Reader& reader, std::int32_t sector) {
  return sector >= 0 && sector < reader.SectorCount();
}

// Makes the line from..to a wall of the sector on `sidedef`'s side and
// removes that sector's portal along it. A side whose sector is not one of
// the level's is ignored.
void CloseSide(Reader& reader, std::int64_t linedef, std::uint16_t sidedef, MapPoint from,
               MapPoint to) {
  if (sidedef == wad::kNoSidedef) throw reader.NotTwoSided(linedef);
  const std::int32_t sector = reader.context.level.SidedefSector(sidedef);
  if (!Usable(reader, sector)) return;
  model::SectorTable& sectors = reader.context.sectors;
  model::SectorRecord& record = sectors[sector];
  record.mergeable = false;
  model::LineNode* wall = sectors.NewLine();
  wall->p1 = from;
  wall->p2 = to;
  wall->sector = sector;
  wall->next = record.walls;
  record.walls = wall;
  record.portals = model::RemoveLine(sectors, record.portals, from, to);
}

// The side that keeps its portal: only its sector's merging is stopped.
void KeepSide(Reader& reader, std::int64_t linedef, std::uint16_t sidedef) {
  if (sidedef == wad::kNoSidedef) throw reader.NotTwoSided(linedef);
  const std::int32_t sector = reader.context.level.SidedefSector(sidedef);
  if (Usable(reader, sector)) reader.context.sectors[sector].mergeable = false;
}

void CloseLine(Reader& reader, Keyword keyword, std::int64_t linedef) {
  reader.state.invertPending = false;
  const LineEnds e = ReadLineEnds(reader, linedef);
  switch (keyword) {
    case Keyword::kLine:
      CloseSide(reader, linedef, e.right, e.p1, e.p2);
      CloseSide(reader, linedef, e.left, e.p2, e.p1);
      break;
    case Keyword::kLeft:
      CloseSide(reader, linedef, e.right, e.p1, e.p2);
      KeepSide(reader, linedef, e.left);
      break;
    case Keyword::kRight:
      CloseSide(reader, linedef, e.left, e.p2, e.p1);
      KeepSide(reader, linedef, e.right);
      break;
    default:
      throw InternalError(62);
  }
}

// One side of a BLOCK or ONE line: its sector, which must be one of the
// level's, and which may no longer be merged.
std::int32_t RuleSide(Reader& reader, std::int64_t linedef, std::uint16_t sidedef) {
  if (sidedef == wad::kNoSidedef) throw reader.NotTwoSided(linedef);
  const std::int32_t sector = reader.context.level.SidedefSector(sidedef);
  if (!Usable(reader, sector)) throw reader.ValueOutOfRange(linedef);
  reader.context.sectors[sector].mergeable = false;
  return sector;
}

// The portal p1->p2 of `sector` as a rule closes it: by its ends and sector.
// `present` records whether the sector has that portal now.
model::RuleLine PortalOf(const Reader& reader, std::int32_t sector, MapPoint p1, MapPoint p2) {
  model::RuleLine line;
  line.present = model::FindLine(reader.context.sectors[sector].portals, p1, p2) != nullptr;
  line.p1 = p1;
  line.p2 = p2;
  line.sector = sector;
  return line;
}

model::SightRule Rule(MapPoint keyP1, MapPoint keyP2, const model::RuleLine& a,
                      const model::RuleLine& b) {
  model::SightRule rule;
  rule.lineA = a;
  rule.lineB = b;
  rule.keyP1 = keyP1;
  rule.keyP2 = keyP2;
  return rule;
}

void PutAtHead(model::SectorRecord& record, const model::SightRule& rule) {
  record.sightRules.insert(record.sightRules.begin(), rule);
}

}  // namespace

void CloseLinesCommand(Reader& reader, Keyword keyword) {
  ForEachListed(reader, reader.LinedefCount(),
                [&](std::int32_t linedef) { CloseLine(reader, keyword, linedef); });
}

void SightRuleCommand(Reader& reader, Keyword keyword) {
  const char* what = keyword == Keyword::kBlock ? "BLOCK" : "ONE";
  const std::int32_t l1 = ReadFreeInteger(reader, IntegerField::kInt32, what);
  const LineEnds e1 = ReadLineEnds(reader, l1);
  const std::int32_t s1 = RuleSide(reader, l1, e1.right);
  const model::RuleLine s1Portal = PortalOf(reader, s1, e1.p1, e1.p2);
  const std::int32_t t1 = RuleSide(reader, l1, e1.left);
  const model::RuleLine t1Portal = PortalOf(reader, t1, e1.p2, e1.p1);

  const std::int32_t l2 = ReadFreeInteger(reader, IntegerField::kInt32, what);
  reader.scan.SkipRestOfLine();
  ++reader.state.lineNumber;
  reader.state.invertPending = false;

  const LineEnds e2 = ReadLineEnds(reader, l2);
  const std::int32_t s2 = RuleSide(reader, l2, e2.right);
  const model::RuleLine s2Portal = PortalOf(reader, s2, e2.p1, e2.p2);
  const std::int32_t t2 = RuleSide(reader, l2, e2.left);
  const model::RuleLine t2Portal = PortalOf(reader, t2, e2.p2, e2.p1);

  // Passing l1 either way closes both of l2's portals.
  model::SectorTable& sectors = reader.context.sectors;
  PutAtHead(sectors[s1], Rule(e1.p1, e1.p2, s2Portal, t2Portal));
  PutAtHead(sectors[t1], Rule(e1.p2, e1.p1, s2Portal, t2Portal));
  if (keyword == Keyword::kBlock) {
    // And passing l2 either way closes both of l1's.
    PutAtHead(sectors[s2], Rule(e2.p1, e2.p2, s1Portal, t1Portal));
    PutAtHead(sectors[t2], Rule(e2.p2, e2.p1, s1Portal, t1Portal));
  }
}

}  // namespace zyk::options
