// The model builder: sectors, walls and portals from SECTORS, LINEDEFS,
// SIDEDEFS and VERTEXES.
#include "model/model_builder.h"

#include <string>

#include "base/text.h"
#include "platform/console.h"

namespace zyk::model {

namespace {

// Walks every linedef in file order and turns each into walls or twin portals on the table's
// lists. New nodes go on the list heads, so lists come out in reverse file order. warned_ records
// whether any warning was printed.
class LinedefPass {
 public:
  LinedefPass(SectorTable& sectors, const wad::LevelReader& level, platform::Console& console)
      : sectors_(sectors), level_(level), console_(console) {}

  bool Run() {
    const std::int32_t count = level_.LinedefCount();
    for (std::int32_t i = 0; i < count; ++i) Dispatch(i, level_.Linedef(i));
    return warned_;
  }

 private:
  void Dispatch(std::int32_t i, wad::LinedefRecord r) {
    // With no left sidedef the line is one-sided whatever its flags.
    if (r.leftSidedef == wad::kNoSidedef) {
      OneSided(i, r);
    } else if (r.flags & wad::kTwoSidedFlag) {
      TwoSided(i, r);
    } else {
      // Two sidedefs without the two-sided flag: a wall for each side's
      // sector, each with its own sector on the right.
      OneSided(i, r);
      // r is a copy. Swapping the ends turns the second wall so the left sidedef's sector lies on
      // its right, as LineNode requires.
      r.rightSidedef = r.leftSidedef;
      std::swap(r.startVertex, r.endVertex);
      OneSided(i, r);
    }
  }

  void Warn(const std::string& line) {
    console_.ErrorLine(line);
    warned_ = true;
  }

  void OneSided(std::int32_t i, const wad::LinedefRecord& r) {
    if (r.rightSidedef == wad::kNoSidedef) {
      Warn("Warning: No right sidedef in linedef #" + text::NumberText(i));
      return;
    }
    const MapPoint p1 = MapPointOf(level_.Vertex(r.startVertex));
    const MapPoint p2 = MapPointOf(level_.Vertex(r.endVertex));
    // Extents grow before the sector checks, so even a dropped line widens the map.
    sectors_.extents.Include(p1, p2);
    const std::int32_t sector = level_.SidedefSector(r.rightSidedef);
    // A sector number at or beyond the count is dropped without a warning. Only a negative one
    // warns.
    if (sector >= sectors_.Count()) return;
    if (sector < 0) {
      Warn("Warning: Negative sector number in linedef #" + text::NumberText(i) + ".");
      return;
    }
    LineNode* n = sectors_.NewLine();
    n->p1 = p1;
    n->p2 = p2;
    n->sector = sector;
    n->next = sectors_[sector].walls;
    sectors_[sector].walls = n;
  }

  void TwoSided(std::int32_t i, const wad::LinedefRecord& r) {
    const MapPoint start = MapPointOf(level_.Vertex(r.startVertex));
    const MapPoint end = MapPointOf(level_.Vertex(r.endVertex));
    sectors_.extents.Include(start, end);
    const std::int32_t right = level_.SidedefSector(r.rightSidedef);
    sectors_.extents.Include(end, start);
    const std::int32_t left = level_.SidedefSector(r.leftSidedef);
    const std::int32_t count = sectors_.Count();
    // An out-of-range side drops the line silently, before the self-line and negative checks. Two
    // equal negative sectors also end in the branch below without a warning.
    if (right >= count || left >= count) return;
    if (right == left) {
      // No portal: sight never leaves a sector through it. Kept aside for
      // sectors made only of such lines (deep water, invisible bridges).
      if (right >= 0) sectors_.selfLines.push_back({right, start, end});
      return;
    }
    if (right < 0 || left < 0) {
      Warn("Warning: negative sector number in linedef #" + text::NumberText(i) + ".");
      return;
    }
    // The twins run in opposite directions, each with its owner on the right. MergeSector finds
    // one from the other by these reversed ends.
    LineNode* rightNode = sectors_.NewLine();
    rightNode->p1 = start;
    rightNode->p2 = end;
    rightNode->sector = left;  // each node names the sector on its far side
    rightNode->next = sectors_[right].portals;
    sectors_[right].portals = rightNode;
    LineNode* leftNode = sectors_.NewLine();
    leftNode->p1 = end;
    leftNode->p2 = start;
    leftNode->sector = right;
    leftNode->next = sectors_[left].portals;
    sectors_[left].portals = leftNode;
  }

  SectorTable& sectors_;
  const wad::LevelReader& level_;
  platform::Console& console_;
  bool warned_ = false;
};

}  // namespace

std::unique_ptr<SectorTable> BuildSectorTable(const wad::LevelReader& level,
                                              platform::Console& console) {
  const std::int32_t count = level.SectorCount();
  console.PrintLine("initializing " + text::NumberText(count) + " sectors");
  auto sectors = std::make_unique<SectorTable>(count);
  for (std::int32_t j = 0; j < count; ++j) {
    std::int16_t floor = 0;
    std::int16_t ceiling = 0;
    level.SectorHeights(j, floor, ceiling);
    (*sectors)[j].isClosed = floor == ceiling;
  }
  return sectors;
}

bool ReadLinedefs(SectorTable& sectors, const wad::LevelReader& level, platform::Console& console) {
  return LinedefPass(sectors, level, console).Run();
}

}  // namespace zyk::model
