// What the sweep knows so far that lets a search leave alone the paths that cannot clear a pair.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/sector_table.h"
#include "sight/might_see.h"
#include "sight/seen_pairs.h"

namespace zyk::sight {

// Which of what it learns a sweep's knowledge keeps for pruning.
struct KnowledgeUse {
  // Finished rows' reach sets. Not while a report is written: which rows are
  // finished when another one runs depends on the threads, and what the
  // pruning leaves alone can change the order in which a row's pairs are
  // first marked, which the report keeps.
  bool reachSets = true;
  // The pairs on the sight lines found, when the model holds every line of
  // the level as it is (no sector merged, no wall dropped), so that a line
  // walked through it is a line of sight.
  bool sightLines = false;
};

// The portals' might-see sets, and the sectors each finished sector's own
// sweep reached. A line of sight from a viewing sector S that crosses a
// sector T and leaves it through a portal Q also leaves T's own sweep
// through Q (that sweep looks through every line of T), and the last time
// it leaves T it does not come back; so what such a line reaches, T's sweep
// reaches too. A search from S can therefore leave a path alone once no
// sector that every swept sector on it reached is left for S.
//
// A reach set is taken for that only when nothing but the walls and the
// geometry limits the search: no length window that a mark tests, no sight
// rule, and no length, door or distance limit that stopped T's own sweep
// anywhere. Sweeping threads share one object: Publish and Reach may run
// at once for different sectors.
//
// When the model holds the level's lines as they are, it also keeps the
// pairs that straight lines of sight found so far join (SeenPairs): a
// search marks a pair on such a line anyway, so marking it at once only
// lets the pruning leave alone sooner the paths that lead nowhere new.
class SweepKnowledge {
 public:
  // `maxBytes` bounds the might-see sets and the reach sets each; a level
  // that needs more is searched without them. The sets are built on
  // `threads` threads.
  SweepKnowledge(const model::SectorTable& sectors, std::size_t maxBytes, int threads,
                 KnowledgeUse use = {});

  const MightSee& Portals() const { return mightSee_; }
  bool Enabled() const { return mightSee_.Enabled(); }
  std::size_t Words() const { return mightSee_.Words(); }
  // True when the level lets finished sweeps' reach sets prune others.
  bool ReachUsable() const { return reachUsable_; }

  // The sectors the finished sweep of `sector` reached, or null while they
  // are not known.
  const std::uint64_t* Reach(std::int32_t sector) const {
    if (!reachUsable_ || !done_[sector].load(std::memory_order_acquire)) return nullptr;
    return &reach_[static_cast<std::size_t>(sector) * Words()];
  }
  // Records that the sweep of `sector` reached every sector but those set
  // in `unreached` (Words() words). Bits beyond the last sector may be set
  // in the stored set; they never meet a set bit of a row.
  void Publish(std::int32_t sector, const std::uint64_t* unreached);

  // The pairs joined by the sight lines found so far, or null when they
  // are not kept.
  SeenPairs* Seen() { return seen_ ? &*seen_ : nullptr; }
  // The squared diagonal of the box around every sector's lines: no two
  // points of the level lie farther apart.
  std::int64_t ExtentSquared() const { return extentSquared_; }

 private:
  MightSee mightSee_;
  bool reachUsable_ = false;
  std::vector<std::uint64_t> reach_;
  std::unique_ptr<std::atomic<bool>[]> done_;
  std::optional<SeenPairs> seen_;
  std::int64_t extentSquared_ = 0;
};

}  // namespace zyk::sight
