// Blocks of consecutive lines (or portals) with the box around them, and the box tests that let the search step past a whole block at once.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/geometry.h"
#include "model/map_point.h"

namespace zyk::sight {

// Lines per block; the last block of a list may hold fewer.
constexpr int kLinesPerBlock = 8;

// The box around the ends of the lines of one block.
struct LineBlock {
  std::int32_t minX, minY, maxX, maxY;
};

// Appends to `blocks` the boxes of the items first, first + 1, ... up to
// (not including) last, kLinesPerBlock items to a box; ends(i) gives the
// two points of item i.
template <typename Ends>
void AppendBlocks(std::size_t first, std::size_t last, Ends ends, std::vector<LineBlock>& blocks) {
  for (std::size_t i = first; i < last; i += kLinesPerBlock) {
    LineBlock box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (std::size_t j = i; j < std::min<std::size_t>(i + kLinesPerBlock, last); ++j) {
      const auto [p1, p2] = ends(j);
      for (const model::MapPoint p : {p1, p2}) {
        box = {std::min<std::int32_t>(box.minX, p.x), std::min<std::int32_t>(box.minY, p.y),
               std::max<std::int32_t>(box.maxX, p.x), std::max<std::int32_t>(box.maxY, p.y)};
      }
    }
    blocks.push_back(box);
  }
}

// Calls visit(item) for the items from `begin` up to (not including) `end`
// in order, but for the blocks of kLinesPerBlock items whose box (one after
// another from `boxes`; null: no blocks) `skips` holds: those are stepped
// past at once. Stops when visit returns false; returns false then.
template <typename Item, typename Skips, typename Visit>
bool VisitBlocks(const Item* begin, const Item* end, const LineBlock* boxes, Skips skips,
                 Visit visit) {
  if (boxes == nullptr) {
    for (const Item* item = begin; item != end; ++item) {
      if (!visit(*item)) return false;
    }
    return true;
  }
  for (const Item* first = begin; first < end; first += kLinesPerBlock) {
    if (skips(*boxes++)) continue;
    const Item* const last = first + std::min<std::ptrdiff_t>(kLinesPerBlock, end - first);
    for (const Item* item = first; item != last; ++item) {
      if (!visit(*item)) return false;
    }
  }
  return true;
}

// The largest and smallest value of a line equation over a box: at the
// corner its coefficients point to, or away from.
inline std::int64_t LargestOver(const model::LineEquation& e, const LineBlock& box) {
  return e.a * (e.a > 0 ? box.maxX : box.minX) + e.b * (e.b > 0 ? box.maxY : box.minY) + e.c;
}
inline std::int64_t SmallestOver(const model::LineEquation& e, const LineBlock& box) {
  return e.a * (e.a > 0 ? box.minX : box.maxX) + e.b * (e.b > 0 ? box.minY : box.maxY) + e.c;
}

// Whether every line of a block is one that the wall walk of the corridor
// entered through A->B and left through K->M passes over, seen from the
// block's box alone. These lines are passed over whatever the rest of the
// walk is:
// - both ends on or behind the entry line (when the walk passes over such
//   lines);
// - both ends strictly beyond the exit line and not behind the entry line,
//   which CorridorClassifier puts in the row beyond the exit (kBeyondLeft,
//   kBeyondInside, kBeyondRight) in every shape of corridor;
// - in a regular corridor, both ends on or left of the line A->K and
//   strictly left of B->M (the left column), or both strictly right of A->K
//   and on or right of B->M (the right column).
// No pair of regions from one of these sets narrows, splits or blocks the
// corridor (see StepOfLine in wall_program.cpp).
class BlockPassTest {
 public:
  BlockPassTest(model::MapPoint a, model::MapPoint b, model::MapPoint k, model::MapPoint m,
                bool regular, bool passLinesBehindEntry)
      : entry_(a, b), exit_(k, m), left_(a, k), right_(b, m), passBehind_(passLinesBehindEntry),
        regular_(regular) {}

  bool PassesOver(const LineBlock& box) const {
    if (passBehind_ && LargestOver(entry_, box) <= 0) return true;
    if (SmallestOver(exit_, box) > 0 && SmallestOver(entry_, box) >= 0) return true;
    if (!regular_) return false;
    return (SmallestOver(left_, box) >= 0 && SmallestOver(right_, box) > 0) ||
           (LargestOver(left_, box) < 0 && LargestOver(right_, box) <= 0);
  }

 private:
  model::LineEquation entry_;
  model::LineEquation exit_;
  model::LineEquation left_;
  model::LineEquation right_;
  bool passBehind_;
  bool regular_;
};

// Whether the search's admission test (PortalAdmission) refuses every
// portal of a block, seen from the block's box alone, for the sight window
// E (near left), F (near right), G (far left), H (far right). A portal with
// both ends strictly right of F->G and on or right of E->H (left of H->E),
// or both on or left of F->G and strictly left of E->H, lies outside the
// window's wedge beyond one of its extreme sight lines, where rule 1 of the
// test refuses it (Cross(G, F, p1) > 0, or Cross(E, H, p2) > 0).
class BlockOutsideWedgeTest {
 public:
  BlockOutsideWedgeTest(model::MapPoint e, model::MapPoint f, model::MapPoint g,
                        model::MapPoint h)
      : fg_(f, g), he_(h, e) {}

  bool Refuses(const LineBlock& box) const {
    return (SmallestOver(he_, box) >= 0 && LargestOver(fg_, box) < 0) ||
           (SmallestOver(fg_, box) >= 0 && LargestOver(he_, box) < 0);
  }

 private:
  model::LineEquation fg_;
  model::LineEquation he_;
};

}  // namespace zyk::sight
