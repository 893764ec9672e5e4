// Scoped changes to the search state for one step along a sight path, undone when the step ends.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/sight_rules.h"
#include "sight/search_state.h"

namespace zyk::sight {

// One more sector on the path while it lives.
class LongerPath {
 public:
  explicit LongerPath(SearchState& st) : st_(st) { ++st_.pathLength; }
  ~LongerPath() { --st_.pathLength; }
  LongerPath(const LongerPath&) = delete;
  LongerPath& operator=(const LongerPath&) = delete;

 private:
  SearchState& st_;
};

// Counts a closed sector on the path while it lives.
class DoorOnPath {
 public:
  DoorOnPath(SearchState& st, bool closed) : st_(st), closed_(closed) {
    if (closed_) ++st_.doorCount;
  }
  ~DoorOnPath() {
    if (closed_) --st_.doorCount;
  }
  DoorOnPath(const DoorOnPath&) = delete;
  DoorOnPath& operator=(const DoorOnPath&) = delete;

 private:
  SearchState& st_;
  bool closed_;
};

// While it lives, the line of a portal is marked as crossed by the current
// path (see SearchState::crossed).
class CrossedPortal {
 public:
  CrossedPortal(SearchState& st, std::int32_t portal)
      : flag_(st.crossed[static_cast<std::size_t>(st.lines.EdgeOf(portal))]) {
    flag_ = 1;
  }
  ~CrossedPortal() { flag_ = 0; }
  CrossedPortal(const CrossedPortal&) = delete;
  CrossedPortal& operator=(const CrossedPortal&) = delete;

 private:
  std::uint8_t& flag_;
};

// While it lives, the lines that `sector`'s sight rules keyed by its portal
// p1->p2 close are closed.
class ActiveSightRules {
 public:
  ActiveSightRules(SearchState& st, const model::SectorRecord& sector, model::MapPoint p1,
                   model::MapPoint p2)
      : st_(st), sector_(sector), p1_(p1), p2_(p2) {
    active_ = !sector.sightRules.empty() &&
              model::ApplySightRules(st.sectors, sector.sightRules, p1, p2, st.blocked);
  }
  ~ActiveSightRules() {
    if (active_) model::WithdrawSightRules(st_.sectors, sector_.sightRules, p1_, p2_, st_.blocked);
  }
  ActiveSightRules(const ActiveSightRules&) = delete;
  ActiveSightRules& operator=(const ActiveSightRules&) = delete;

 private:
  SearchState& st_;
  const model::SectorRecord& sector_;
  model::MapPoint p1_, p2_;
  bool active_ = false;
};

// The chain nodes and wall walks made while it lives are given back when it
// ends (every node made since must be disposed by then).
class StepScratch {
 public:
  explicit StepScratch(SearchState& st)
      : st_(st), nodes_(st.chains.pool().Top()), programs_(st.programs.Mark()) {}
  ~StepScratch() {
    st_.programs.Drop(programs_);
    st_.chains.pool().Release(nodes_);
  }
  StepScratch(const StepScratch&) = delete;
  StepScratch& operator=(const StepScratch&) = delete;

 private:
  SearchState& st_;
  NodePool::Mark nodes_;
  std::size_t programs_;
};

// Poison build (-DZYK_POISON_NODES=ON): proves that a step leaves the
// chains from `left` and `right` exactly as it found them; aborts with a
// message otherwise. Does nothing in a normal build.
class ChainsUnchanged {
 public:
#ifdef ZYK_POISON_NODES
  ChainsUnchanged(const ViewNode* left, const ViewNode* right, const char* where)
      : left_(left),
        right_(right),
        where_(where),
        leftBefore_(Snapshot(left)),
        rightBefore_(Snapshot(right)) {}
  ~ChainsUnchanged() {
    if (Snapshot(left_) != leftBefore_ || Snapshot(right_) != rightBefore_) {
      std::fprintf(stderr, "zyk: a search level changed the chains it was given (%s)\n", where_);
      std::abort();
    }
  }

 private:
  static std::vector<const ViewNode*> Snapshot(const ViewNode* head) {
    std::vector<const ViewNode*> nodes;
    for (const ViewNode* n = Live(head); n != nullptr; n = Live(n->next)) nodes.push_back(n);
    return nodes;
  }
  const ViewNode* left_;
  const ViewNode* right_;
  const char* where_;
  std::vector<const ViewNode*> leftBefore_;
  std::vector<const ViewNode*> rightBefore_;
#else
  ChainsUnchanged(const ViewNode*, const ViewNode*, const char*) {}
#endif

 public:
  ChainsUnchanged(const ChainsUnchanged&) = delete;
  ChainsUnchanged& operator=(const ChainsUnchanged&) = delete;
};

}  // namespace zyk::sight
