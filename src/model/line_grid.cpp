// Bucketing linedefs into grid cells; walking the cells of a segment or of a ray.
#include "model/line_grid.h"

#include <algorithm>

#include "model/fine_geometry.h"

namespace zyk::model {

namespace {

// floor(a / b) for b > 0.
template <typename T>
T FloorDiv(T a, T b) {
  // Built-in division truncates toward zero, so a negative quotient with a remainder is one too
  // high. For example, a = -7 and b = 4 give q = -1 with remainder -3, and the result is -2, which
  // is floor(-1.75).
  const T q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

// Converts each line to fine units and takes their bounding box. It then picks the cell side and
// buckets the line indices with a two-pass counting sort into start_ and items_. With no lines the
// bounds stay 0, which gives a 1 x 1 grid with no items.
LineGrid::LineGrid(std::span<const MapLine> lines, int cellsPerLine) {
  std::int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const MapLine& l : lines) {
    Line line{FineOf(l.p1), FineOf(l.p2), l.right, l.left, l.blocksSight};
    // The first line seeds the bounds before it is pushed, so the box fits the lines alone and
    // need not contain (0, 0).
    if (lines_.empty()) {
      minX = maxX = line.p1.x;
      minY = maxY = line.p1.y;
    }
    minX = std::min({minX, line.p1.x, line.p2.x});
    maxX = std::max({maxX, line.p1.x, line.p2.x});
    minY = std::min({minY, line.p1.y, line.p2.y});
    maxY = std::max({maxY, line.p1.y, line.p2.y});
    lines_.push_back(line);
  }
  origin_ = {minX, minY};
  // Sets the cell budget, which is at least 1. With 500 lines and the default of 1, the grid may
  // have at most 500 cells.
  const std::int64_t wanted = std::max<std::int64_t>(1, std::int64_t{cellsPerLine} * lines_.size());
  // The side starts at 8 map units and doubles until the cell count fits the budget. For a 4000 x
  // 2000 unit box and a budget of 500, side 128 gives 32 * 16 = 512 cells, which is too many, so
  // side 256 is chosen, giving 16 * 8 = 128 cells.
  cell_ = 8 * kFineScale;
  auto cells = [&](std::int64_t side) {
    return ((maxX - minX) / side + 1) * ((maxY - minY) / side + 1);
  };
  while (cells(cell_) > wanted) cell_ *= 2;
  // The + 1 gives a point exactly on maxX a column of its own, since Col floors.
  cols_ = static_cast<std::int32_t>((maxX - minX) / cell_ + 1);
  rows_ = static_cast<std::int32_t>((maxY - minY) / cell_ + 1);
  // One spare slot makes start_ one entry longer than the cell count, so start_[cell + 1] is valid
  // for the last cell and start_.back() is the total.
  std::vector<std::uint32_t> count(static_cast<std::size_t>(cols_) * rows_ + 1, 0);
  Fill(0, count);
  start_.assign(count.size(), 0);
  // Exclusive prefix sum: start_[i] is the number of entries of all cells before i.
  for (std::size_t i = 1; i < count.size(); ++i) start_[i] = start_[i - 1] + count[i - 1];
  items_.resize(start_.back());
  // Counts are reset so that pass 1 uses them as write cursors. Both passes must make the same
  // decisions in the same order, or a cell's range is not filled exactly.
  count.assign(count.size(), 0);
  Fill(1, count);
}

// Pass 0 counts the lines of each cell; pass 1 stores them.
void LineGrid::Fill(int pass, std::vector<std::uint32_t>& count) {
  for (std::uint32_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    const std::int64_t c0 = Col(std::min(l.p1.x, l.p2.x)), c1 = Col(std::max(l.p1.x, l.p2.x));
    const std::int64_t r0 = Row(std::min(l.p1.y, l.p2.y)), r1 = Row(std::max(l.p1.y, l.p2.y));
    for (std::int64_t row = r0; row <= r1; ++row) {
      for (std::int64_t col = c0; col <= c1; ++col) {
        // The exact test is made against the whole line, so it is only tried on the cells of the
        // segment's own bounding box in cells.
        if (!LineTouchesCell(l, col, row)) continue;
        const std::size_t cell = static_cast<std::size_t>(row * cols_ + col);
        if (pass == 1) items_[start_[cell] + count[cell]] = i;
        ++count[cell];
      }
    }
  }
}

// True unless all four corners of the closed cell lie strictly on one side of the line.
bool LineGrid::LineTouchesCell(const Line& l, std::int64_t col, std::int64_t row) const {
  // Corners of the closed cell. A zero cross product sets both flags, so a line along a shared
  // border or through a corner is bucketed in every cell that touches it.
  const std::int64_t x0 = origin_.x + col * cell_, y0 = origin_.y + row * cell_;
  bool left = false, right = false;
  for (const FinePoint c : {FinePoint{x0, y0}, FinePoint{x0 + cell_, y0}, FinePoint{x0, y0 + cell_},
                            FinePoint{x0 + cell_, y0 + cell_}}) {
    const std::int64_t s = FineCross(l.p1, l.p2, c);
    if (s >= 0) left = true;
    if (s <= 0) right = true;
  }
  return left && right;
}

std::int64_t LineGrid::Col(std::int64_t x) const {
  // Points outside the grid clamp to the border column. A point one fine unit left of the origin
  // gives FloorDiv = -1, which clamps to 0.
  return std::clamp<std::int64_t>(FloorDiv(x - origin_.x, cell_), 0, cols_ - 1);
}

std::int64_t LineGrid::Row(std::int64_t y) const {
  return std::clamp<std::int64_t>(FloorDiv(y - origin_.y, cell_), 0, rows_ - 1);
}

LineGrid::Range LineGrid::RowsInColumn(FinePoint a, FinePoint b, std::int64_t col) const {
  // The part of the segment within the column's closed x-range, then the
  // rows of its ends: y(x) = a.y + (x - a.x) dy / dx, with dx > 0.
  const std::int64_t x0 = std::max(a.x, origin_.x + col * cell_);
  const std::int64_t x1 = std::min(b.x, origin_.x + (col + 1) * cell_);
  // Coordinate differences are widened to 128 bits before the products in num, so the exact row
  // test cannot overflow 64 bits.
  const __int128 dx = b.x - a.x, dy = b.y - a.y;
  auto row = [&](std::int64_t x) {
    const __int128 num = static_cast<__int128>(a.y - origin_.y) * dx + (x - a.x) * dy;
    // The row is floor((y - origin.y) / cell) with y = a.y + (x - a.x) dy/dx, computed as one
    // exact fraction. dx > 0 and cell > 0 keep the divisor positive, as FloorDiv needs.
    const __int128 r = FloorDiv<__int128>(num, dx * cell_);
    return static_cast<std::int64_t>(std::clamp<__int128>(r, 0, rows_ - 1));
  };
  const std::int64_t r0 = row(x0), r1 = row(x1);
  // A falling segment gives r0 > r1. Because the segment is straight, every row between the two
  // end rows is crossed.
  return {std::min(r0, r1), std::max(r0, r1)};
}

// Only lines that stop sight count. A line bucketed in several cells may be tested again here,
// which gives the same answer.
bool LineGrid::CellMeets(std::int64_t col, std::int64_t row, FinePoint a, FinePoint b) const {
  const std::size_t cell = static_cast<std::size_t>(row * cols_ + col);
  for (std::uint32_t k = start_[cell]; k < start_[cell + 1]; ++k) {
    const Line& l = lines_[items_[k]];
    if (l.blocks && SegmentsMeet(a, b, l.p1, l.p2)) return true;
  }
  return false;
}

// After the swap a.x <= b.x, which RowsInColumn needs. A point or vertical segment walks a single
// column.
bool LineGrid::MeetsBlockingLine(FinePoint a, FinePoint b) const {
  if (lines_.empty()) return false;
  if (b.x < a.x) std::swap(a, b);
  // Cells outside the grid hold no line: the clamped walk covers every
  // cell the segment shares with the grid.
  const std::int64_t right = origin_.x + std::int64_t{cols_} * cell_;
  const std::int64_t top = origin_.y + std::int64_t{rows_} * cell_;
  // If the segment's bounding box misses the grid rectangle, no bucketed line can meet it.
  if (b.x < origin_.x || a.x > right || std::max(a.y, b.y) < origin_.y ||
      std::min(a.y, b.y) > top) {
    return false;
  }
  const std::int64_t c0 = Col(a.x), c1 = Col(b.x);
  for (std::int64_t col = c0; col <= c1; ++col) {
    // A vertical segment would make dx zero in RowsInColumn, so its rows come straight from its
    // y-range.
    const Range rows = a.x == b.x ? Range{Row(std::min(a.y, b.y)), Row(std::max(a.y, b.y))}
                                  : RowsInColumn(a, b, col);
    for (std::int64_t row = rows.lo; row <= rows.hi; ++row) {
      if (CellMeets(col, row, a, b)) return true;
    }
  }
  return false;
}

// Uses the same rule as SectorLocator::Locate, but reads only the cells of p's row from p's column
// rightwards. Every vertex y is a multiple of kFineScale, so once that case returns -2, p.y never
// equals a line's end y and no vertex check is needed.
std::int32_t LineGrid::Locate(FinePoint p) const {
  if (p.y % kFineScale == 0) return -2;
  if (lines_.empty() || p.y < origin_.y || p.y > origin_.y + std::int64_t{rows_} * cell_) {
    return -1;
  }
  const std::int64_t row = Row(p.y);
  // Nearest crossing so far at the distance num/den (den > 0) along the ray.
  __int128 bestNum = 0, bestDen = 1;
  bool found = false;
  std::int32_t best = -1;
  for (std::int64_t col = Col(p.x); col < cols_; ++col) {
    const std::size_t cell = static_cast<std::size_t>(row * cols_ + col);
    for (std::uint32_t k = start_[cell]; k < start_[cell + 1]; ++k) {
      const Line& l = lines_[items_[k]];
      const std::int64_t lo = std::min(l.p1.y, l.p2.y), hi = std::max(l.p1.y, l.p2.y);
      // Skips lines outside p's y-range, horizontal lines, and lines with no sector on either
      // side.
      if (p.y < lo || p.y > hi || lo == hi || (l.right < 0 && l.left < 0)) continue;
      const std::int64_t side =
          (l.p2.x - l.p1.x) * (p.y - l.p1.y) - (l.p2.y - l.p1.y) * (p.x - l.p1.x);
      // With p.y inside the line's y-range, a zero cross product means p lies on the segment
      // itself.
      if (side == 0) return -2;
      std::int64_t den = l.p2.y - l.p1.y;
      __int128 num = static_cast<__int128>(l.p1.x - p.x) * den +
                     static_cast<__int128>(p.y - l.p1.y) * (l.p2.x - l.p1.x);
      if (den < 0) {
        den = -den;
        num = -num;
      }
      if (num <= 0) continue;
      // p lies on the line's right when side < 0, so it takes that side's sector.
      const std::int32_t sector = side < 0 ? l.right : l.left;
      const __int128 lhs = num * bestDen, rhs = bestNum * den;
      // At an equal distance, such as duplicate lines, a side with a sector replaces a -1 found
      // first.
      if (!found || lhs < rhs || (lhs == rhs && sector >= 0 && best < 0)) {
        found = true;
        bestNum = num;
        bestDen = den;
        best = sector;
      }
    }
    // Lines not met yet cross the ray at or beyond the column's right edge.
    const std::int64_t edge = origin_.x + (col + 1) * cell_;
    // Stops once the best crossing lies strictly before this column's right edge. For example, p.x
    // = 100, edge = 8192 and t = 5000 stops the walk. A tie at the edge keeps walking, since a
    // line there is also in the next cell.
    if (found && bestNum < static_cast<__int128>(edge - p.x) * bestDen) break;
  }
  return best;
}

}  // namespace zyk::model
