// Deciding whether reach sets may prune on a level, and recording them.
#include "sight/sweep_knowledge.h"

#include <algorithm>
#include <climits>

#include "sight/sight_line.h"

namespace zyk::sight {

namespace {

// The squared diagonal of the box around the boxes of all sectors.
std::int64_t DiagonalSquared(const MightSee& mightSee) {
  MightSee::Box all{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (std::int32_t s = 0; s < mightSee.Sectors(); ++s) {
    const MightSee::Box& b = mightSee.BoxOf(s);
    if (b.minX > b.maxX) continue;
    all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
           std::max(all.maxY, b.maxY)};
  }
  if (all.minX > all.maxX) return 0;
  const std::int64_t dx = std::int64_t{all.maxX} - all.minX, dy = std::int64_t{all.maxY} - all.minY;
  return dx * dx + dy * dy;
}

}  // namespace

SweepKnowledge::SweepKnowledge(const model::SectorTable& sectors, std::size_t maxBytes, int threads,
                               KnowledgeUse use)
    : mightSee_(sectors, maxBytes, threads) {
  const std::int32_t n = sectors.Count();
  if (!mightSee_.Enabled()) return;
  extentSquared_ = DiagonalSquared(mightSee_);
  if (!use.reachSets) return;
  if (static_cast<std::size_t>(n) * Words() * sizeof(std::uint64_t) > maxBytes) return;
  for (std::int32_t s = 0; s < n; ++s) {
    const model::SectorRecord& r = sectors[s];
    // A mark that a window can refuse leaves a reached sector rejected, so
    // a later path to it may still count; sight rules depend on the path.
    if (r.sourceWindow.lower != LengthWindow::kUnset || r.targetWindow.IsSet() ||
        !r.sightRules.empty()) {
      return;
    }
  }
  reachUsable_ = true;
  reach_.assign(static_cast<std::size_t>(n) * Words(), 0);
  done_ = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(n));
  for (std::int32_t s = 0; s < n; ++s) done_[s].store(false, std::memory_order_relaxed);
  if (!use.sightLines || !PortalsComeInTwins(sectors)) return;
  for (std::int32_t s = 0; s < n; ++s) {
    // A path that a length window ends is never followed on, whatever lies
    // on its line.
    if (sectors[s].mergedInto != -1 || sectors[s].sourceWindow.IsSet()) {
      return;
    }
  }
  seen_.emplace(n, Words());
}

void SweepKnowledge::Publish(std::int32_t sector, const std::uint64_t* unreached) {
  if (!reachUsable_) return;
  std::uint64_t* reach = &reach_[static_cast<std::size_t>(sector) * Words()];
  for (std::size_t i = 0; i < Words(); ++i) reach[i] = ~unreached[i];
  done_[sector].store(true, std::memory_order_release);
}

}  // namespace zyk::sight
