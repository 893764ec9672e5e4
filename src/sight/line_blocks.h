// Blocks of consecutive lines (or portals) with the box around them, and the box tests that let the
// search step past a whole block at once.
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
constexpr std::size_t kLinesPerBlock = 8;
// A long list of a sector's lines also has the box of each group of up to
// kBlocksPerGroup blocks, in front of the group's blocks, so that the wall
// walk steps past a group at a time (portal lists gain nothing from them).
constexpr std::size_t kBlocksPerGroup = 8;
constexpr std::size_t kLinesPerGroup = kLinesPerBlock * kBlocksPerGroup;

// The box around the ends of the lines of one block (or group).
struct LineBlock {
  std::int32_t minX, minY, maxX, maxY;
};

// The box around the ends of items first up to (not including) last;
// ends(i) gives the two points of item i.
template <typename Ends>
LineBlock BoxOf(std::size_t first, std::size_t last, Ends ends) {
  LineBlock box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (std::size_t j = first; j < last; ++j) {
    const auto [p1, p2] = ends(j);
    for (const model::MapPoint p : {p1, p2}) {
      box = {std::min<std::int32_t>(box.minX, p.x), std::min<std::int32_t>(box.minY, p.y),
             std::max<std::int32_t>(box.maxX, p.x), std::max<std::int32_t>(box.maxY, p.y)};
    }
  }
  return box;
}

// Whether a list of `count` items has group boxes: when it is longer than
// kLinesPerGroup and its kind of list uses them (`groups`).
inline bool Grouped(std::size_t count, bool groups) { return groups && count > kLinesPerGroup; }

// Appends to `blocks` the boxes of the list of items first, first + 1, ...
// up to (not including) last: kLinesPerBlock items to a block, and, when
// Grouped(last - first, groups), a group box before each group's blocks.
// ends(i) gives the two points of item i.
template <typename Ends>
void AppendBlocks(std::size_t first, std::size_t last, Ends ends, std::vector<LineBlock>& blocks,
                  bool groups) {
  const bool grouped = Grouped(last - first, groups);
  for (std::size_t group = first; group < last; group += kLinesPerGroup) {
    const std::size_t groupEnd = std::min(group + kLinesPerGroup, last);
    if (grouped) blocks.push_back(BoxOf(group, groupEnd, ends));
    for (std::size_t i = group; i < groupEnd; i += kLinesPerBlock) {
      blocks.push_back(BoxOf(i, std::min(i + kLinesPerBlock, groupEnd), ends));
    }
  }
}

// Calls visit(item) for the items from `begin` up to (not including) `end`
// in order, but for the blocks and groups (see AppendBlocks; `boxes` holds
// the list's boxes as AppendBlocks made them with `groups` = kGroups, null:
// none) whose box `skips` holds: those are stepped past at once. Stops when
// visit returns false; returns false then.
template <bool kGroups, typename Item, typename Skips, typename Visit>
bool VisitBlocks(const Item* begin, const Item* end, const LineBlock* boxes, Skips skips,
                 Visit visit) {
  const auto count = static_cast<std::size_t>(end - begin);
  if (boxes == nullptr) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!visit(begin[i])) return false;
    }
    return true;
  }
  const bool grouped = Grouped(count, kGroups);
  for (std::size_t group = 0; group < count; group += kLinesPerGroup) {
    const std::size_t groupEnd = std::min(group + kLinesPerGroup, count);
    if (grouped && skips(*boxes++)) {
      boxes += (groupEnd - group + kLinesPerBlock - 1) / kLinesPerBlock;
      continue;
    }
    for (std::size_t first = group; first < groupEnd; first += kLinesPerBlock) {
      if (skips(*boxes++)) continue;
      for (std::size_t i = first; i < std::min(first + kLinesPerBlock, groupEnd); ++i) {
        if (!visit(begin[i])) return false;
      }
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
      : entry_(a, b),
        exit_(k, m),
        left_(a, k),
        right_(b, m),
        passBehind_(passLinesBehindEntry),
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
  BlockOutsideWedgeTest(model::MapPoint e, model::MapPoint f, model::MapPoint g, model::MapPoint h)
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
