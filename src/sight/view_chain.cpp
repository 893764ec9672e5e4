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

bool PointInLeftFan(const ViewNode* f0, model::MapPoint y, model::MapPoint x) {
  const ViewNode* fi = Live(f0->next);
  if (fi == nullptr) return false;
  while (const ViewNode* after = Live(fi->next)) {
    if (PointInTriangle(f0->point, fi->point, after->point, x)) return true;
    fi = after;
  }
  return Cross(f0->point, fi->point, x) <= 0 && Cross(y, fi->point, x) <= 0;
}

bool PointInRightFan(const ViewNode* f0, model::MapPoint y, model::MapPoint x) {
  const ViewNode* fi = Live(f0->next);
  if (fi == nullptr) return false;
  while (const ViewNode* after = Live(fi->next)) {
    if (PointInTriangle(f0->point, after->point, fi->point, x)) return true;
    fi = after;
  }
  return Cross(fi->point, f0->point, x) <= 0 && Cross(fi->point, y, x) <= 0;
}

bool ComputeWindow(const ViewNode* left, const ViewNode* right, Window& window) {
  const ViewNode* nearLeft = Live(left);
  const ViewNode* farLeft = nearLeft;
  const ViewNode* nearRight = Live(right);
  const ViewNode* farRight = nearRight;
  auto P = [](const ViewNode* n) { return n->point; };

  if (const ViewNode* frNext = Live(farRight->next)) {
    while (const ViewNode* nlNext = Live(nearLeft->next)) {
      if (!(Cross(P(farRight), P(nearLeft), P(frNext)) < 0 &&
            Cross(P(farRight), P(farLeft), P(frNext)) < 0)) {
        break;
      }
      nearLeft = nlNext;
    }
  }
  if (const ViewNode* flNext = Live(farLeft->next)) {
    while (const ViewNode* nrNext = Live(nearRight->next)) {
      if (!(Cross(P(farLeft), P(flNext), P(nearRight)) < 0 &&
            Cross(P(farLeft), P(flNext), P(farRight)) < 0)) {
        break;
      }
      nearRight = nrNext;
    }
  }
  for (;;) {
    bool moved = false;
    const ViewNode* nrNext = Live(nearRight->next);
    const ViewNode* flNext = Live(farLeft->next);
    if (nrNext != nullptr && flNext != nullptr) {
      if (Cross(P(farLeft), P(flNext), P(nrNext)) > 0) {
        if (Cross(P(farLeft), P(nearRight), P(nrNext)) <= 0 &&
            !PointsEqual(P(farLeft), P(nearRight))) {
          nearRight = nrNext;
          moved = true;
        }
      } else {
        farLeft = flNext;
        moved = true;
      }
    } else if (flNext == nullptr && nrNext != nullptr) {
      if (Cross(P(farLeft), P(nrNext), P(nearRight)) > 0) {
        nearRight = nrNext;
        moved = true;
      }
    }
    const ViewNode* nlNext = Live(nearLeft->next);
    const ViewNode* frNext = Live(farRight->next);
    if (nlNext != nullptr && frNext != nullptr) {
      if (Cross(P(farRight), P(frNext), P(nlNext)) < 0) {
        if (Cross(P(farRight), P(nearLeft), P(nlNext)) >= 0 &&
            !PointsEqual(P(nearLeft), P(farRight))) {
          nearLeft = nlNext;
          moved = true;
        }
      } else {
        farRight = frNext;
        moved = true;
      }
    } else if (frNext == nullptr && nlNext != nullptr) {
      if (Cross(P(farRight), P(nlNext), P(nearLeft)) < 0) {
        nearLeft = nlNext;
        moved = true;
      }
    }
    if (!moved) break;
    if (Cross(P(nearRight), P(nearLeft), P(farLeft)) > 0 ||
        Cross(P(nearRight), P(farLeft), P(farRight)) > 0 ||
        Cross(P(nearLeft), P(farRight), P(nearRight)) > 0) {
      break;
    }
  }
  const model::MapPoint nl = P(nearLeft), nr = P(nearRight), fl = P(farLeft), fr = P(farRight);
  if (Cross(nr, nl, fl) > 0 || Cross(nr, fl, fr) > 0 || Cross(nl, fr, nr) > 0) return false;
  if (PointsEqual(fl, fr) || PointsEqual(nl, nr)) return false;
  if (!PointsEqual(nr, fr) && Cross(nl, fr, nr) >= 0) return false;
  if (!PointsEqual(nl, fl) && Cross(nl, fl, nr) >= 0) return false;
  if (PointsEqual(nl, fl) && PointsEqual(nr, fr)) return false;
  window = {nl, nr, fl, fr};
  return true;
}

}  // namespace zyk::sight
