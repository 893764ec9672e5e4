// The wall walk of a sight corridor, worked out once for each pair of
// portals that can bound one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/map_point.h"
#include "model/sector_table.h"
#include "sight/line_table.h"

namespace zyk::sight {

struct SearchMends;

// What the wall walk does with one line of the crossed sector.
enum class WallOp : std::uint8_t {
  kInsertLeft,   // insert p1 into the left chain behind its head
  kInsertRight,  // insert p1 into the right chain behind its head
  kSplit,        // the wall p1->p2 stands inside the corridor: split there
  kBlock,        // the line blocks every sight line: the walk ends
  kEnd,          // no line is left that narrows, splits or blocks
};

struct WallStep {
  model::MapPoint p1;
  model::MapPoint p2;
  WallOp op = WallOp::kEnd;
};

// The steps of the wall walk through the crossed sector T of the corridor
// A->B ... K->M, where A->B are the ends of the portal through which T was
// entered and K->M those of T's portal it is left through, in line order:
// the lines that the walk passes over are left out, and it stops at the
// first line that blocks. Which lines narrow, split or block the corridor,
// and on which chain a corner goes, depend on these four corners and T's
// lines alone, never on the chains behind the heads, so a walk from the
// same pair of portals always takes the same steps; only the chain work of
// the steps (and the fan tests of a split) depends on the path.
//
// Portals are numbered as in LineTable.
class WallPrograms {
 public:
  // How much each search thread keeps: at most `denseSlots` (entry, exit)
  // slots of 4 bytes in a table indexed directly (a level with more looks
  // pairs up in a hash map), and at most `keptSteps` steps of 12 bytes
  // (past that, each program is made for one use). Freedoom's largest
  // level needs 0.4 million slots and 0.6 million steps.
  struct Limits {
    std::int64_t denseSlots = std::int64_t{4} << 20;
    std::size_t keptSteps = std::size_t{2} << 20;
  };

  WallPrograms(const model::SectorTable& sectors, const LineTable& lines, const SearchMends& mends,
               Limits limits);
  WallPrograms(const model::SectorTable& sectors, const LineTable& lines, const SearchMends& mends)
      : WallPrograms(sectors, lines, mends, Limits{}) {}

  // The index of the first step of the walk through the sector that
  // portal `exit` belongs to, entered through portal `entry` (which leads
  // into that sector); A, B are entry's ends as the chains hold them and
  // K, M exit's. Worked out on the first call for the pair. Step indices
  // stay valid while later programs are added; step pointers do not.
  std::uint32_t Program(std::int32_t entry, std::int32_t exit, model::MapPoint a, model::MapPoint b,
                        model::MapPoint k, model::MapPoint m);

  const WallStep& Step(std::uint32_t index) const { return steps_[index]; }

  // Once the kept steps reach their limit, new programs are no longer
  // kept (those kept stay in use): each is written at the end and must be
  // dropped by the caller with Drop(mark) after use, `mark` being Mark()
  // from before Program. While programs are kept, Drop does nothing.
  std::size_t Mark() const { return steps_.size(); }
  void Drop(std::size_t mark) {
    if (full_) steps_.resize(std::max(mark, keptEnd_));
  }

 private:
  // Returns the kept program at `index` (checked against its corners in
  // the poison build).
  std::uint32_t Kept(std::uint32_t index, std::int32_t sector, model::MapPoint a, model::MapPoint b,
                     model::MapPoint k, model::MapPoint m);
  void Build(std::int32_t sector, model::MapPoint a, model::MapPoint b, model::MapPoint k,
             model::MapPoint m);

  const LineTable& lines_;
  std::size_t keptSteps_;
  bool passLinesBehindEntry_;
  bool wallAcrossBlocksOnEitherEnd_;
  // The sector each portal belongs to, and its rank among the portals
  // leading into the same sector.
  std::vector<std::int32_t> owner_;
  std::vector<std::int32_t> entryRank_;
  // Per sector, the start of its block of (entry rank, exit) pairs in
  // `start_`; -1 when the table would be too large and `sparse_` is used.
  std::vector<std::int64_t> pairBase_;
  std::vector<std::int32_t> start_;
  std::unordered_map<std::uint64_t, std::uint32_t> sparse_;
  std::vector<WallStep> steps_;
  bool full_ = false;
  // The end of the last kept program: nothing below it is dropped.
  std::size_t keptEnd_ = 0;
};

}  // namespace zyk::sight
