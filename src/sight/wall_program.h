// The wall walk of a sight corridor, worked out once for each pair of
// portals that can bound one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/map_point.h"
#include "model/sector_table.h"
#include "sight/line_table.h"
#include "sight/program_store.h"

namespace zyk::sight {

struct SearchMends;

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
  // How much is kept (see ProgramLimits).
  using Limits = ProgramLimits;

  // Keeps the walks in `store`, which other threads may share (it must
  // outlive this object).
  WallPrograms(const LineTable& lines, const SearchMends& mends, ProgramStore& store);
  // Keeps the walks in a store of its own.
  WallPrograms(const model::SectorTable& sectors, const LineTable& lines, const SearchMends& mends,
               Limits limits);
  WallPrograms(const model::SectorTable& sectors, const LineTable& lines, const SearchMends& mends)
      : WallPrograms(sectors, lines, mends, Limits{}) {}

  // The index of the first step of the walk through the sector that
  // portal `exit` belongs to, entered through portal `entry` (which leads
  // into that sector); A, B are entry's ends as the chains hold them and
  // K, M exit's. Worked out on the first call for the pair (by any thread
  // sharing the store). Step indices stay valid while later programs are
  // added; step pointers do not.
  std::uint32_t Program(std::int32_t entry, std::int32_t exit, model::MapPoint a, model::MapPoint b,
                        model::MapPoint k, model::MapPoint m);

  const WallStep& Step(std::uint32_t index) const {
    return (index & kOwn) != 0 ? steps_[index & ~kOwn] : store_->Step(index);
  }
  // The steps from `index` on when they never move (a walk kept in the
  // store), or null (the steps of this object move when it adds walks).
  const WallStep* Fixed(std::uint32_t index) const {
    return (index & kOwn) != 0 ? nullptr : &store_->Step(index);
  }
  // True when `index` is that of a step kept here or in the store.
  bool Holds(std::uint32_t index) const {
    return (index & kOwn) != 0 ? (index & ~kOwn) < steps_.size() : store_->Holds(index);
  }

  // Once the kept steps reach their limit, new programs are no longer
  // kept (those kept stay in use): each is written into this object's own
  // steps and must be dropped by the caller with Drop(mark) after use,
  // `mark` being Mark() from before Program. Kept programs are never dropped.
  std::size_t Mark() const { return steps_.size(); }
  void Drop(std::size_t mark) {
    const std::size_t end = std::max(mark, keptEnd_);
    if (steps_.size() > end) steps_.resize(end);
  }

 private:
  // Marks the index of a step in `steps_` (the store's stay below it).
  static constexpr std::uint32_t kOwn = std::uint32_t{1} << 31;

  // Returns the kept program at `index` (checked against its corners in
  // the poison build).
  std::uint32_t Kept(std::uint32_t index, std::int32_t sector, model::MapPoint a, model::MapPoint b,
                     model::MapPoint k, model::MapPoint m);
  void Build(std::int32_t sector, model::MapPoint a, model::MapPoint b, model::MapPoint k,
             model::MapPoint m);

  const LineTable& lines_;
  std::unique_ptr<ProgramStore> ownStore_;
  ProgramStore* store_;
  std::size_t keptSteps_;
  bool passLinesBehindEntry_;
  bool wallAcrossBlocksOnEitherEnd_;
  // A level with too many pairs for the store's table keeps the walks of
  // this thread here, by (entry, exit), their steps in `steps_`.
  std::unordered_map<std::uint64_t, std::uint32_t> sparse_;
  // Walks kept for a level without the store's table (below keptEnd_), and
  // walks made for one use.
  std::vector<WallStep> steps_;
  bool full_ = false;
  // The end of the last kept program: nothing below it is dropped.
  std::size_t keptEnd_ = 0;
};

}  // namespace zyk::sight
