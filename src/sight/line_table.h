// Every sector's lines in one array, with their line equations, for the wall walk of the search.
#pragma once

#include <cstdint>
#include <vector>

#include "model/sector_table.h"
#include "sight/geometry.h"

namespace zyk::sight {

// One line of a sector's `walls` list (after the compaction, its walls and
// then its portals), with the equation of the line through its ends.
struct TableLine {
  MapPoint p1;
  MapPoint p2;
  LineEquation eq;
};

// The `walls` lists of all sectors copied into one contiguous array, in list
// order, so that the search walks them without chasing pointers and without
// setting up each line's equation again. Made once the lists are final.
class LineTable {
 public:
  explicit LineTable(const model::SectorTable& sectors) {
    const std::int32_t n = sectors.Count();
    first_.reserve(static_cast<std::size_t>(n) + 1);
    for (std::int32_t s = 0; s < n; ++s) {
      first_.push_back(lines_.size());
      for (const model::LineNode* w = sectors[s].walls; w != nullptr; w = w->next) {
        lines_.push_back({w->p1, w->p2, LineEquation(w->p1, w->p2)});
      }
    }
    first_.push_back(lines_.size());
  }

  // The lines of `sector`, from Begin up to (not including) End.
  const TableLine* Begin(std::int32_t sector) const { return lines_.data() + first_[sector]; }
  const TableLine* End(std::int32_t sector) const { return lines_.data() + first_[sector + 1]; }

 private:
  std::vector<std::size_t> first_;
  std::vector<TableLine> lines_;
};

}  // namespace zyk::sight
