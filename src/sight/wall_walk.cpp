// The wall walk of a corridor through the crossed sector, with the split at free-standing walls.
#include "sight/wall_walk.h"

#include <cstdio>
#include <cstdlib>

#include "model/geometry.h"
#include "sight/path_guards.h"
#include "sight/wall_program.h"

namespace zyk::sight {

namespace {

using model::MapPoint;
using model::PointsEqual;

// The fan tests of the split: whether a wall end lies in the fan of the
// left (right) chain, with the mend that keeps the opposite head out.
class Fans {
 public:
  Fans(const SearchState& st, const ViewNode* left, const ViewNode* right)
      : left_(left),
        right_(right),
        k_(left->point),
        m_(right->point),
        mend_(st.limits.mends.fanExcludesOppositeHead) {}

  bool InLeft(MapPoint x) const {
    return !(mend_ && PointsEqual(x, m_)) && PointInLeftFan(left_, m_, x);
  }
  bool InRight(MapPoint x) const {
    return !(mend_ && PointsEqual(x, k_)) && PointInRightFan(right_, k_, x);
  }

 private:
  const ViewNode* left_;
  const ViewNode* right_;
  MapPoint k_, m_;
  bool mend_;
};

// A free-standing wall: first every sight line with the wall on its left,
// in a nested step of its own level, then the chains go on with the wall
// on their right.
void SearchBesideWall(SearchState& st, const Corridor& c, const Fans& fans, const WallStep& w,
                      std::uint32_t step) {
  ++st.counts.splits;
  Corridor inner = c;
  inner.program = step + 1;
  inner.level = static_cast<std::int16_t>(c.level + 1);
  ViewNode* const leftNext = c.left->next;
  ViewNode* const rightNext = c.right->next;
  {
    const ChainsUnchanged unchanged(c.left, c.right, "split");
    const NodePool::Mark mark = st.chains.pool().Top();
    st.chains.InsertLeft(c.left, w.p1, inner.level);
    if (!fans.InLeft(w.p2)) st.chains.InsertLeft(c.left, w.p2, inner.level);
    SearchSight(st, inner);
#ifdef ZYK_POISON_NODES
    if (c.left->next != leftNext || c.right->next != rightNext) {
      std::fprintf(stderr, "zyk: a search level changed the chains it was given (split)\n");
      std::abort();
    }
#endif
    c.left->next = leftNext;
    c.right->next = rightNext;
    st.chains.pool().Release(mark);
  }
  st.chains.InsertRight(c.right, w.p1, c.level);
  if (!fans.InRight(w.p2)) st.chains.InsertRight(c.right, w.p2, c.level);
}

// The split rule for a wall with both ends inside the corridor: narrows the
// corridor to the sight lines that pass the wall on one side, having
// searched the other side first when the wall stands free.
void SplitAtWall(SearchState& st, const Corridor& c, const WallStep& w, std::uint32_t step) {
  const Fans fans(st, c.left, c.right);
  if (fans.InLeft(w.p1)) {
    st.chains.InsertLeft(c.left, w.p2, c.level);
  } else if (fans.InRight(w.p1)) {
    st.chains.InsertRight(c.right, w.p2, c.level);
  } else if (fans.InLeft(w.p2)) {
    st.chains.InsertLeft(c.left, w.p1, c.level);
  } else if (fans.InRight(w.p2)) {
    st.chains.InsertRight(c.right, w.p1, c.level);
  } else {
    SearchBesideWall(st, c, fans, w, step);
  }
}

}  // namespace

bool WallsBlock(SearchState& st, const Corridor& c) {
  const WallStep* const fixed = st.programs.Fixed(c.program);
  for (std::uint32_t step = c.program;; ++step) {
    // A copy: a split adds programs, which may move the steps that are not
    // fixed.
    const WallStep w = fixed != nullptr ? fixed[step - c.program] : st.programs.Step(step);
    switch (w.op) {
      case WallOp::kInsertLeft:
        st.chains.InsertLeft(c.left, w.p1, c.level);
        break;
      case WallOp::kInsertRight:
        st.chains.InsertRight(c.right, w.p1, c.level);
        break;
      case WallOp::kSplit:
        SplitAtWall(st, c, w, step);
        break;
      case WallOp::kBlock:
        return true;
      case WallOp::kEnd:
        return false;
    }
  }
}

}  // namespace zyk::sight
