// View-chain operations, the fan tests and the sight window.
#include "sight/view_chain.h"

#include <cstdio>
#include <cstdlib>

#include "model/geometry.h"

namespace zyk::sight {

using model::Cross;
using model::DistanceSquared;
using model::PointInTriangle;
using model::PointsEqual;

void ReportPoisonedRead(const ViewNode* node, const char* where) {
  std::fprintf(stderr, "zyk: %s reached the disposed view node %p\n", where,
               static_cast<const void*>(node));
  std::abort();
}

void NodePool::Grow() {
  blocks_.push_back(std::make_unique<ViewNode[]>(kBlockSize));
  capacity_ += kBlockSize;
}

void NodePool::CheckDisposed(Mark mark) const {
  for (std::size_t i = mark; i < top_; ++i) {
    const ViewNode& node = blocks_[i >> kBlockShift][i & (kBlockSize - 1)];
    if (node.level != kPoisonLevel) {
      std::fprintf(stderr, "zyk: view node %p of level %d outlived its level\n",
                   static_cast<const void*>(&node), node.level);
      std::abort();
    }
  }
}

template <bool kLeft>
ViewNode* ViewChains::Extend(ViewNode* v, model::MapPoint x, std::int16_t level) {
  // Step past the older points that no longer bind once X is the newest:
  // on the left chain while X is not strictly left of the edge next->v
  // (collinear points are dropped), on the right while not strictly right.
  while (ViewNode* older = Live(v->next)) {
    const std::int64_t c = Cross(older->point, v->point, x);
    if (kLeft ? c > 0 : c < 0) break;
    ViewNode* passed = v;
    v = older;
    if (passed->level == level) pool_.Dispose(passed);
  }
  if (PointsEqual(v->point, x)) return v;
  ViewNode* node = pool_.New(x, level);
  node->next = v;
  return node;
}

ViewNode* ViewChains::ExtendLeft(ViewNode* head, model::MapPoint x, std::int16_t level) {
  return Extend<true>(head, x, level);
}

ViewNode* ViewChains::ExtendRight(ViewNode* head, model::MapPoint x, std::int16_t level) {
  return Extend<false>(head, x, level);
}

void ViewChains::GiveBackLink(ViewNode* node, std::int16_t level) {
  // A link of an older node that points at a node of `level` was changed by
  // `level` through SetNext; the earliest record holds its value from
  // before the level.
  ViewNode* original = nullptr;
  bool found = false;
  for (std::size_t i = log_.size(); i-- > 0 && log_[i].level == level;) {
    if (log_[i].node == node) {
      original = log_[i].oldNext;
      found = true;
    }
  }
#ifdef ZYK_POISON_NODES
  if (!found) {
    std::fprintf(stderr, "zyk: no record of the link of view node %p at level %d\n",
                 static_cast<const void*>(node), level);
    std::abort();
  }
#endif
  if (found) node->next = original;
}

template <bool kLeft>
void ViewChains::Insert(ViewNode* v, model::MapPoint x, std::int16_t level) {
  // Walk to the edge v->v.next that X lies on the inner side of. Collinear
  // (zero) ends the walk: the collinear rule below decides.
  while (ViewNode* older = Live(v->next)) {
    const std::int64_t c = Cross(v->point, older->point, x);
    if (kLeft ? c >= 0 : c <= 0) break;
    v = older;
  }
  ViewNode* older = Live(v->next);
  if (older == nullptr) return;
  // X on the line of the edge binds only when strictly farther than its end.
  if (Cross(v->point, older->point, x) == 0 &&
      DistanceSquared(v->point, x) <= DistanceSquared(v->point, older->point)) {
    return;
  }
  ViewNode* node = pool_.New(x, level);
  node->next = older;
  SetNext(v, node, level);
  // Clean-up: drop the points behind the new one that it hides. A zero
  // cross product (three collinear points) drops the middle one.
  while (ViewNode* m = Live(node->next)) {
    ViewNode* beyond = Live(m->next);
    if (beyond == nullptr) break;
    const std::int64_t c = Cross(node->point, beyond->point, m->point);
    if (kLeft ? c > 0 : c < 0) break;
    node->next = beyond;
    if (m->level == level) {
      pool_.Dispose(m);
    } else if (beyond->level == level) {
      // m leaves the chain for the rest of this level but belongs to an
      // older one: give it back its link from before this level now.
      GiveBackLink(m, level);
    }
  }
}

void ViewChains::InsertLeft(ViewNode* from, model::MapPoint x, std::int16_t level) {
  Insert<true>(from, x, level);
}

void ViewChains::InsertRight(ViewNode* from, model::MapPoint x, std::int16_t level) {
  Insert<false>(from, x, level);
}

void ViewChains::Restore(ViewNode* left, ViewNode* right, std::int16_t level) {
#ifdef ZYK_POISON_NODES
  for (ViewNode* head : {left, right}) {
    for (ViewNode* node = Live(head, "restore"); node != nullptr;) {
      ViewNode* older = Live(node->next, "restore");
      if (node->level == level) pool_.Dispose(node);
      node = older;
    }
  }
#else
  (void)left;
  (void)right;
#endif
  while (!log_.empty() && log_.back().level == level) {
    log_.back().node->next = log_.back().oldNext;
    log_.pop_back();
  }
}

// The fan tests below take the triangles (F0, Fi, Fi+1) in turn. Of the
// three sides of a triangle, the one from F0 to Fi was the far side of the
// triangle before (with the sign turned: Cross(Fi, F0, X) is exactly
// -Cross(F0, Fi, X)), so each node's Cross(F0, Fi, X) is worked out once,
// as the value at Fi of the line X->F0 (Cross(F0, Fi, X) is Cross(X, F0,
// Fi)); the side Fi->Fi+1 is tested only when the other two pass.

bool PointInLeftFan(const ViewNode* f0, model::MapPoint y, model::MapPoint x) {
  // X in the triangle (F0, Fi, Fi+1): Cross(F0, Fi, X) <= 0,
  // Cross(Fi, Fi+1, X) <= 0 and Cross(Fi+1, F0, X) <= 0.
  const ViewNode* fi = Live(f0->next);
  if (fi == nullptr) return false;
  const model::LineEquation fromX(x, f0->point);
  std::int64_t atFi = fromX(fi->point);
  while (const ViewNode* after = Live(fi->next)) {
    const std::int64_t atAfter = fromX(after->point);
    if (atFi <= 0 && atAfter >= 0 && Cross(fi->point, after->point, x) <= 0) return true;
    fi = after;
    atFi = atAfter;
  }
  return atFi <= 0 && Cross(y, fi->point, x) <= 0;
}

bool PointInRightFan(const ViewNode* f0, model::MapPoint y, model::MapPoint x) {
  // X in the triangle (F0, Fi+1, Fi): Cross(F0, Fi+1, X) <= 0,
  // Cross(Fi+1, Fi, X) <= 0 and Cross(Fi, F0, X) <= 0.
  const ViewNode* fi = Live(f0->next);
  if (fi == nullptr) return false;
  const model::LineEquation fromX(x, f0->point);
  std::int64_t atFi = fromX(fi->point);
  while (const ViewNode* after = Live(fi->next)) {
    const std::int64_t atAfter = fromX(after->point);
    if (atFi >= 0 && atAfter <= 0 && Cross(after->point, fi->point, x) <= 0) return true;
    fi = after;
    atFi = atAfter;
  }
  return atFi >= 0 && Cross(fi->point, y, x) <= 0;
}

namespace {

using model::MapPoint;

// The chain nodes of the four window points while ComputeWindow moves them
// from the heads back along the chains.
struct WindowNodes {
  const ViewNode* nearLeft;
  const ViewNode* nearRight;
  const ViewNode* farLeft;
  const ViewNode* farRight;
};

// The first moves, from the heads: the near left point goes back along its
// chain while the right chain's next point lies strictly right of the lines
// from the right head to the near left point and to the left head; then
// the near right point, mirrored.
void StartNearPoints(WindowNodes& w) {
  if (const ViewNode* frNext = Live(w.farRight->next)) {
    const MapPoint fr = w.farRight->point;
    while (const ViewNode* nlNext = Live(w.nearLeft->next)) {
      if (!(Cross(fr, w.nearLeft->point, frNext->point) < 0 &&
            Cross(fr, w.farLeft->point, frNext->point) < 0)) {
        break;
      }
      w.nearLeft = nlNext;
    }
  }
  if (const ViewNode* flNext = Live(w.farLeft->next)) {
    const MapPoint fl = w.farLeft->point;
    while (const ViewNode* nrNext = Live(w.nearRight->next)) {
      if (!(Cross(fl, flNext->point, w.nearRight->point) < 0 &&
            Cross(fl, flNext->point, w.farRight->point) < 0)) {
        break;
      }
      w.nearRight = nrNext;
    }
  }
}

// One move of the sight line from the near right point to the far left
// one: the far left point goes back along its chain unless the next near
// right point lies strictly left of the far left edge, in which case the
// near right point moves when its next point lies on or right of the
// current line (and the line is not a single point). With the left chain
// at its end, the near right point moves when it lies strictly left of the
// line from the far left point to its next point. True when a point moved.
bool MoveNearRightOrFarLeft(WindowNodes& w) {
  const ViewNode* nrNext = Live(w.nearRight->next);
  const ViewNode* flNext = Live(w.farLeft->next);
  if (nrNext != nullptr && flNext != nullptr) {
    if (Cross(w.farLeft->point, flNext->point, nrNext->point) > 0) {
      if (Cross(w.farLeft->point, w.nearRight->point, nrNext->point) <= 0 &&
          !PointsEqual(w.farLeft->point, w.nearRight->point)) {
        w.nearRight = nrNext;
        return true;
      }
      return false;
    }
    w.farLeft = flNext;
    return true;
  }
  if (flNext == nullptr && nrNext != nullptr &&
      Cross(w.farLeft->point, nrNext->point, w.nearRight->point) > 0) {
    w.nearRight = nrNext;
    return true;
  }
  return false;
}

// The mirror image of MoveNearRightOrFarLeft for the sight line from the
// near left point to the far right one.
bool MoveNearLeftOrFarRight(WindowNodes& w) {
  const ViewNode* nlNext = Live(w.nearLeft->next);
  const ViewNode* frNext = Live(w.farRight->next);
  if (nlNext != nullptr && frNext != nullptr) {
    if (Cross(w.farRight->point, frNext->point, nlNext->point) < 0) {
      if (Cross(w.farRight->point, w.nearLeft->point, nlNext->point) >= 0 &&
          !PointsEqual(w.nearLeft->point, w.farRight->point)) {
        w.nearLeft = nlNext;
        return true;
      }
      return false;
    }
    w.farRight = frNext;
    return true;
  }
  if (frNext == nullptr && nlNext != nullptr &&
      Cross(w.farRight->point, nlNext->point, w.nearLeft->point) < 0) {
    w.nearLeft = nlNext;
    return true;
  }
  return false;
}

// True if and only if the four points are out of order: the far left point
// strictly left of the line from the near right to the near left point, the
// far right strictly left of near right -> far left, or the near right
// strictly left of near left -> far right. Collinear points (a zero cross
// product) are in order.
bool Misordered(MapPoint nl, MapPoint nr, MapPoint fl, MapPoint fr) {
  return Cross(nr, nl, fl) > 0 || Cross(nr, fl, fr) > 0 || Cross(nl, fr, nr) > 0;
}

// True if and only if the four points bound a window that a straight line
// can pass: in order, with two distinct far and two distinct near points,
// the near right point strictly right of near left -> far right unless it
// is the far right point, the near right strictly right of near left -> far
// left unless the near left is the far left point, and not both ends of the
// corridor collapsed to their near points. A zero cross product in these
// side tests closes the window.
bool WindowOpen(MapPoint nl, MapPoint nr, MapPoint fl, MapPoint fr) {
  if (Misordered(nl, nr, fl, fr)) return false;
  if (PointsEqual(fl, fr) || PointsEqual(nl, nr)) return false;
  if (!PointsEqual(nr, fr) && Cross(nl, fr, nr) >= 0) return false;
  if (!PointsEqual(nl, fl) && Cross(nl, fl, nr) >= 0) return false;
  return !(PointsEqual(nl, fl) && PointsEqual(nr, fr));
}

}  // namespace

bool ComputeWindow(const ViewNode* left, const ViewNode* right, Window& window) {
  WindowNodes w{Live(left), Live(right), Live(left), Live(right)};
  StartNearPoints(w);
  for (;;) {
    // Both moves are tried in each round. Points out of order close the
    // window at once, as WindowOpen below would.
    const bool movedRight = MoveNearRightOrFarLeft(w);
    const bool movedLeft = MoveNearLeftOrFarRight(w);
    if (!movedRight && !movedLeft) break;
    if (Misordered(w.nearLeft->point, w.nearRight->point, w.farLeft->point, w.farRight->point)) {
      return false;
    }
  }
  const MapPoint nl = w.nearLeft->point, nr = w.nearRight->point;
  const MapPoint fl = w.farLeft->point, fr = w.farRight->point;
  if (!WindowOpen(nl, nr, fl, fr)) return false;
  window = {nl, nr, fl, fr};
  return true;
}

}  // namespace zyk::sight
