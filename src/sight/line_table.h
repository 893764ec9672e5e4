// Every sector's lines in one array, with their line equations, for the wall walk of the search,
// and for each portal the portals beyond it that sight through it can go on through.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/geometry.h"
#include "model/sector_table.h"
#include "sight/line_blocks.h"

namespace zyk::sight {

// One line of a sector's `walls` list (after the compaction, its walls and
// then its portals), with the equation of the line through its ends.
struct TableLine {
  model::MapPoint p1;
  model::MapPoint p2;
  model::LineEquation eq;
};

// A portal with its number (portals are numbered sector by sector in the
// order of the `portals` lists, as in MightSee).
struct NumberedPortal {
  const model::LineNode* line;
  std::int32_t number;
};

// The `walls` lists of all sectors copied into one contiguous array, in list
// order, so that the search walks them without chasing pointers and without
// setting up each line's equation again; and, for every portal E into a
// sector X, the portals of X that the search may look through after E. Made
// once the lists are final.
class LineTable {
 public:
  // At most this many portals are listed after all portals together (16
  // bytes each); a level that would need more lists every portal of X
  // after each E.
  static constexpr std::size_t kMaxFronts = std::size_t{4} << 20;

  // `lineBlocks` false leaves out the blocks (for tests that compare the
  // search with and without them).
  explicit LineTable(const model::SectorTable& sectors, std::size_t maxFronts = kMaxFronts,
                     bool lineBlocks = true) {
    const std::int32_t n = sectors.Count();
    first_.reserve(static_cast<std::size_t>(n) + 1);
    for (std::int32_t s = 0; s < n; ++s) {
      first_.push_back(lines_.size());
      bool portal = false;
      for (const model::LineNode* w = sectors[s].walls; w != nullptr; w = w->next) {
        portal = portal || w == sectors[s].portals;
        lines_.push_back({w->p1, w->p2, model::LineEquation(w->p1, w->p2)});
        into_.push_back(portal ? w->sector : -1);
      }
    }
    first_.push_back(lines_.size());
    const bool frontsListed = ListFronts(sectors, maxFronts);
    if (lineBlocks) MakeBlocks(n, frontsListed);
  }

  // The line that portal `portal` lies on, numbered so that a portal and
  // every other portal with the same two ends (either way round, as its
  // twin in the sector beyond) have the same number, from 0 to EdgeCount().
  std::int32_t EdgeOf(std::int32_t portal) const { return edge_[portal]; }
  std::int32_t EdgeCount() const { return edgeCount_; }

  // The boxes of the blocks (and groups) of the lines of `sector`, laid out
  // as AppendBlocks does. Null when the table has no blocks.
  const LineBlock* Blocks(std::int32_t sector) const {
    return firstBlock_.empty() ? nullptr : blocks_.data() + firstBlock_[sector];
  }

  // The lines of `sector`, from Begin up to (not including) End.
  const TableLine* Begin(std::int32_t sector) const { return lines_.data() + first_[sector]; }
  const TableLine* End(std::int32_t sector) const { return lines_.data() + first_[sector + 1]; }
  // The sector that `line` (one of the lines above) leads into when it is a
  // portal, or -1 when it is a wall.
  std::int32_t Into(const TableLine& line) const {
    return into_[static_cast<std::size_t>(&line - lines_.data())];
  }
  // The number of sectors.
  std::int32_t Sectors() const { return static_cast<std::int32_t>(first_.size()) - 1; }

  // Number of the first portal of `sector`; its k-th portal is that plus k.
  std::int32_t FirstPortal(std::int32_t sector) const { return firstPortal_[sector]; }

  // The portals of the sector X that portal `entry` leads into, in list
  // order, leaving out those that the search's admission test refuses
  // whatever the window: a portal of zero length, and one with both ends
  // on or behind the line of `entry` (Cross(M, K, end) >= 0 for entry
  // K->M, as the test has it), which is where the test's corridor comes
  // from. From FrontsBegin up to (not including) FrontsEnd.
  const NumberedPortal* FrontsBegin(std::int32_t entry) const {
    return fronts_.data() + frontsFirst_[entry];
  }
  const NumberedPortal* FrontsEnd(std::int32_t entry) const {
    return fronts_.data() + frontsEnd_[entry];
  }
  // The boxes of the blocks of the fronts of `entry` (see AppendBlocks), or null.
  const LineBlock* FrontBlocks(std::int32_t entry) const {
    return firstFrontBlock_.empty() ? nullptr : frontBlocks_.data() + firstFrontBlock_[entry];
  }

 private:
  // False when every portal of X is listed after each portal into X.
  bool ListFronts(const model::SectorTable& sectors, std::size_t maxFronts) {
    const std::int32_t n = sectors.Count();
    std::vector<NumberedPortal> all;
    for (std::int32_t s = 0; s < n; ++s) {
      firstPortal_.push_back(static_cast<std::int32_t>(all.size()));
      for (const model::LineNode* p = sectors[s].portals; p != nullptr; p = p->next) {
        all.push_back({p, static_cast<std::int32_t>(all.size())});
      }
    }
    firstPortal_.push_back(static_cast<std::int32_t>(all.size()));
    NumberEdges(all);
    std::size_t total = 0;
    for (const NumberedPortal& e : all) {
      total +=
          static_cast<std::size_t>(firstPortal_[e.line->sector + 1] - firstPortal_[e.line->sector]);
    }
    if (total > maxFronts) {
      // Every portal of X after each portal into X.
      fronts_ = all;
      for (const NumberedPortal& e : all) {
        frontsFirst_.push_back(static_cast<std::size_t>(firstPortal_[e.line->sector]));
        frontsEnd_.push_back(static_cast<std::size_t>(firstPortal_[e.line->sector + 1]));
      }
      return false;
    }
    for (const NumberedPortal& e : all) {
      frontsFirst_.push_back(fronts_.size());
      const model::LineEquation behind(e.line->p2, e.line->p1);
      const std::int32_t x = e.line->sector;
      for (std::int32_t q = firstPortal_[x]; q < firstPortal_[x + 1]; ++q) {
        const model::LineNode& line = *all[static_cast<std::size_t>(q)].line;
        if (model::PointsEqual(line.p1, line.p2)) continue;
        if (behind(line.p1) >= 0 && behind(line.p2) >= 0) continue;
        fronts_.push_back(all[static_cast<std::size_t>(q)]);
      }
      frontsEnd_.push_back(fronts_.size());
    }
    return true;
  }

  // Gives each portal of `all` (in number order) the number of its line.
  void NumberEdges(const std::vector<NumberedPortal>& all) {
    // Each portal's ends in a fixed order, sorted to bring equal lines together.
    std::vector<std::pair<std::array<std::int64_t, 4>, std::int32_t>> keys;
    keys.reserve(all.size());
    for (const NumberedPortal& e : all) {
      model::MapPoint a = e.line->p1, b = e.line->p2;
      if (std::pair(b.x, b.y) < std::pair(a.x, a.y)) std::swap(a, b);
      keys.push_back({{a.x, a.y, b.x, b.y}, e.number});
    }
    std::sort(keys.begin(), keys.end());
    edge_.assign(all.size(), 0);
    edgeCount_ = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i > 0 && keys[i].first != keys[i - 1].first) ++edgeCount_;
      edge_[static_cast<std::size_t>(keys[i].second)] = edgeCount_;
    }
    if (!keys.empty()) ++edgeCount_;
  }

  // The blocks of each sector's lines, and, unless every portal is listed
  // after every portal into its sector, of each entry's list of fronts.
  void MakeBlocks(std::int32_t n, bool frontsListed) {
    for (std::int32_t s = 0; s < n; ++s) {
      firstBlock_.push_back(blocks_.size());
      AppendBlocks(
          first_[s], first_[s + 1],
          [&](std::size_t j) { return std::pair(lines_[j].p1, lines_[j].p2); }, blocks_, true);
    }
    if (!frontsListed) return;
    for (std::size_t e = 0; e < frontsFirst_.size(); ++e) {
      firstFrontBlock_.push_back(frontBlocks_.size());
      AppendBlocks(
          frontsFirst_[e], frontsEnd_[e],
          [&](std::size_t j) { return std::pair(fronts_[j].line->p1, fronts_[j].line->p2); },
          frontBlocks_, false);
    }
  }

  std::vector<std::size_t> first_;
  std::vector<TableLine> lines_;
  // Per line, the sector it leads into, or -1 for a wall.
  std::vector<std::int32_t> into_;
  std::vector<std::size_t> firstBlock_;
  std::vector<LineBlock> blocks_;
  std::vector<std::size_t> firstFrontBlock_;
  std::vector<LineBlock> frontBlocks_;
  std::vector<std::int32_t> firstPortal_;
  std::vector<std::size_t> frontsFirst_;
  std::vector<std::size_t> frontsEnd_;
  std::vector<NumberedPortal> fronts_;
  std::vector<std::int32_t> edge_;
  std::int32_t edgeCount_ = 0;
};

}  // namespace zyk::sight
