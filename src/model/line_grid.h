// A uniform grid over the level's linedefs: exact segment tests and point location in few cells.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/map_lines.h"
#include "model/sector_locator.h"

namespace zyk::model {

// Buckets every linedef into the square cells it passes through, so that a
// test of a segment or a point reads only the lines of the cells it
// touches. Every decision is exact (64- and 128-bit integer products). Const
// after construction, so any number of threads may test at once.
class LineGrid {
 public:
  // `cellsPerLine`: about how many cells the grid has per line (a cell's
  // side is a power of two map units, at least 8).
  explicit LineGrid(std::span<const MapLine> lines, int cellsPerLine = 1);

  // True when the closed segment a-b (a single point when a = b) shares a
  // point with a line that stops sight. Both ends must lie within
  // kFineLimit.
  bool MeetsBlockingLine(FinePoint a, FinePoint b) const;

  // The sector around p by the rule of SectorLocator::Locate over both
  // sides of every line that has a sector there: the side of the nearest
  // line a ray towards +x crosses; -1 when it crosses none or that side has
  // no sector; -2 when p lies on a line or when p.y is a multiple of
  // kFineScale (such a ray may meet a vertex). p must lie within kFineLimit.
  std::int32_t Locate(FinePoint p) const;

  // The side of a cell in map units.
  std::int64_t CellSize() const { return cell_ / kFineScale; }
  std::int64_t CellCount() const { return std::int64_t{cols_} * rows_; }

 private:
  struct Line {
    FinePoint p1, p2;
    std::int32_t right, left;
    bool blocks;
  };
  struct Range {
    std::int64_t lo, hi;
  };
  void Fill(int pass, std::vector<std::uint32_t>& count);
  bool LineTouchesCell(const Line& l, std::int64_t col, std::int64_t row) const;
  std::int64_t Col(std::int64_t x) const;
  std::int64_t Row(std::int64_t y) const;
  // The rows of column `col` that the segment a-b (a.x < b.x) passes, clamped to the grid.
  Range RowsInColumn(FinePoint a, FinePoint b, std::int64_t col) const;
  bool CellMeets(std::int64_t col, std::int64_t row, FinePoint a, FinePoint b) const;

  std::vector<Line> lines_;
  FinePoint origin_;
  std::int64_t cell_ = 0;  // fine units
  std::int32_t cols_ = 0, rows_ = 0;
  // The lines of cell (col, row) are items_[start_[i] .. start_[i + 1]) with
  // i = row * cols_ + col.
  std::vector<std::uint32_t> start_;
  std::vector<std::uint32_t> items_;
};

}  // namespace zyk::model
