// The wall walks that the threads of one sweep keep, in one store they share.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "model/map_point.h"
#include "model/sector_table.h"
#include "sight/line_table.h"

namespace zyk::sight {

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

// How much of the wall walks a sweep keeps: at most `denseSlots` (entry,
// exit) slots of 4 bytes in a table indexed directly (a level with more
// looks pairs up in a hash map per thread), and at most `keptSteps` steps
// of 12 bytes (past that, each program is made for one use). Freedoom's
// largest level needs 0.4 million slots and 0.6 million steps.
struct ProgramLimits {
  std::int64_t denseSlots = std::int64_t{4} << 20;
  std::size_t keptSteps = std::size_t{2} << 20;
};

// The wall walk of each pair of portals (entry, exit) met so far, kept
// once for every thread of a sweep: a walk depends on the pair alone (see
// WallPrograms), so a walk one thread works out serves the others too.
// Pairs have a slot each in a table indexed directly, unless the level has
// more than denseSlots of them (then nothing is kept here). Steps live in
// chunks that never move; a kept walk is published by its slot, after its
// steps are written, so any thread may read it without a lock. Keeping takes
// a lock; a thread that finds the slot taken meanwhile uses the walk there.
//
// Portals are numbered as in LineTable.
class ProgramStore {
 public:
  // An index that stands for no kept walk.
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  ProgramStore(const model::SectorTable& sectors, const LineTable& lines, ProgramLimits limits);

  // The sector that portal `portal` belongs to.
  std::int32_t Owner(std::int32_t portal) const { return owner_[portal]; }
  // The slot of the pair (entry, exit), exit being a portal of the sector
  // that entry leads into; -1 when walks are not kept here.
  std::int64_t SlotOf(std::int32_t entry, std::int32_t exit) const {
    if (slots_ == nullptr) return -1;
    const std::int32_t sector = owner_[exit];
    const std::int32_t first = lines_.FirstPortal(sector);
    return pairBase_[sector] +
           std::int64_t{entryRank_[entry]} * (lines_.FirstPortal(sector + 1) - first) +
           (exit - first);
  }
  // The index of the first step of the walk kept in `slot`, or kNone.
  std::uint32_t Find(std::int64_t slot) const {
    return slots_[static_cast<std::size_t>(slot)].load(std::memory_order_acquire);
  }
  // Keeps the `count` steps of the walk of `slot`, unless a walk is kept
  // there already; returns the index of the kept walk, or kNone when the
  // store is full.
  std::uint32_t Keep(std::int64_t slot, const WallStep* steps, std::size_t count);

  // A step of a kept walk (an index Find or Keep gave, or a later step of
  // the same walk).
  const WallStep& Step(std::uint32_t index) const {
    return chunks_[index >> kChunkShift][index & (kChunkSize - 1)];
  }
  // True when `index` is that of a kept step.
  bool Holds(std::uint32_t index) const;
  // The most steps kept (also what each thread keeps of its own when walks
  // are not kept here).
  std::size_t KeptSteps() const { return keptSteps_; }

 private:
  static constexpr int kChunkShift = 16;
  static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkShift;

  const LineTable& lines_;
  std::size_t keptSteps_;
  std::vector<std::int32_t> owner_;
  // Per portal, its rank among the portals leading into the same sector.
  std::vector<std::int32_t> entryRank_;
  // Per sector, the first slot of its (entry rank, exit) pairs.
  std::vector<std::int64_t> pairBase_;
  std::unique_ptr<std::atomic<std::uint32_t>[]> slots_;
  std::unique_ptr<std::unique_ptr<WallStep[]>[]> chunks_;
  // The steps taken so far, gaps at the ends of chunks included.
  std::size_t size_ = 0;
  mutable std::mutex mutex_;
};

}  // namespace zyk::sight
