// The shared store of wall walks: one slot per pair of portals, steps in chunks that never move.
#include "sight/program_store.h"

#include <algorithm>

namespace zyk::sight {

using model::LineNode;

// Builds the pair slot table in two passes: the first records each portal's owning sector and its
// rank among the portals leading into the same sector, and the second gives each sector a run of
// slots starting at pairBase_.
ProgramStore::ProgramStore(const model::SectorTable& sectors, const LineTable& lines,
                           ProgramLimits limits)
    : lines_(lines), keptSteps_(limits.keptSteps) {
  const std::int32_t n = sectors.Count();
  std::vector<std::int32_t> into(static_cast<std::size_t>(n), 0);
  for (std::int32_t s = 0; s < n; ++s) {
    for (const LineNode* p = sectors[s].portals; p != nullptr; p = p->next) {
      owner_.push_back(s);
      // A portal whose sector number is out of range gets rank 0 and is not counted as an entry
      // into any sector.
      entryRank_.push_back(p->sector >= 0 && p->sector < n ? into[p->sector]++ : 0);
    }
  }
  pairBase_.assign(static_cast<std::size_t>(n), 0);
  std::int64_t slots = 0;
  for (std::int32_t s = 0; s < n; ++s) {
    pairBase_[s] = slots;
    // A sector with 3 portals leading into it and 4 of its own takes 3 × 4 = 12 slots, one per
    // (entry rank, exit) pair.
    slots += std::int64_t{into[s]} * (lines.FirstPortal(s + 1) - lines.FirstPortal(s));
  }
  // Too many slots leaves slots_ null, so SlotOf returns -1 and nothing is kept here.
  if (slots > limits.denseSlots) return;
  slots_ = std::make_unique<std::atomic<std::uint32_t>[]>(static_cast<std::size_t>(slots));
  for (std::int64_t i = 0; i < slots; ++i) {
    slots_[static_cast<std::size_t>(i)].store(kNone, std::memory_order_relaxed);
  }
  // Chunk pointers start null; Keep allocates each chunk on first use.
  chunks_ = std::make_unique<std::unique_ptr<WallStep[]>[]>(keptSteps_ / kChunkSize + 1);
}

std::uint32_t ProgramStore::Keep(std::int64_t slot, const WallStep* steps, std::size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::atomic<std::uint32_t>& kept = slots_[static_cast<std::size_t>(slot)];
  const std::uint32_t already = kept.load(std::memory_order_relaxed);
  // Another thread kept this slot first, so its walk is used instead.
  if (already != kNone) return already;
  // A walk lies within one chunk: one that would cross into the next
  // starts there.
  std::size_t at = size_;
  // With chunks of 65536 steps, size_ = 65530 and count = 10, the walk would cross the boundary,
  // so at becomes 65536.
  if ((at & (kChunkSize - 1)) + count > kChunkSize) at = (at + kChunkSize - 1) & ~(kChunkSize - 1);
  if (count > kChunkSize || at + count > keptSteps_) return kNone;
  std::unique_ptr<WallStep[]>& chunk = chunks_[at >> kChunkShift];
  if (chunk == nullptr) chunk = std::make_unique<WallStep[]>(kChunkSize);
  std::copy(steps, steps + count, chunk.get() + (at & (kChunkSize - 1)));
  size_ = at + count;
  const auto index = static_cast<std::uint32_t>(at);
  // The release store comes after the copy, so a reader whose acquire load in Find sees the index
  // also sees the steps.
  kept.store(index, std::memory_order_release);
  return index;
}

bool ProgramStore::Holds(std::uint32_t index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return index < size_;
}

}  // namespace zyk::sight
