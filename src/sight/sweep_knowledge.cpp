// Deciding whether reach sets may prune on a level, and recording them.
#include "sight/sweep_knowledge.h"

namespace zyk::sight {

SweepKnowledge::SweepKnowledge(const model::SectorTable& sectors, std::size_t maxBytes, int threads)
    : mightSee_(sectors, maxBytes, threads) {
  const std::int32_t n = sectors.Count();
  if (!mightSee_.Enabled()) return;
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
}

void SweepKnowledge::Publish(std::int32_t sector, const std::uint64_t* unreached) {
  if (!reachUsable_) return;
  std::uint64_t* reach = &reach_[static_cast<std::size_t>(sector) * Words()];
  for (std::size_t i = 0; i < Words(); ++i) reach[i] = ~unreached[i];
  done_[sector].store(true, std::memory_order_release);
}

}  // namespace zyk::sight
