// The recursive sight search through the portals of the level, and the sweep of one sector.
#include "sight/search.h"

#include <algorithm>
#include <string>

#include "driver/text.h"
#include "model/sight_rules.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "reject/map_display.h"
#include "sight/geometry.h"
#include "sight/line_table.h"
#include "sight/might_see.h"
#include "sight/sweep_knowledge.h"
#include "sight/wall_program.h"

namespace zyk::sight {

namespace {

using model::LineNode;
using model::MapPoint;

// Display colours of the standard PC palette.
enum Colour : int {
  kBlack = 0,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// The admission test of the portals p1->p2 of the sector just reached, given
// the sight window E (near left), F (near right), G (far left), H (far
// right) and the exit-line ends K, M of the crossed sector. The lines
// through two of these points are set up once for all portals; each test
// below equals the cross product it stands for.
class PortalAdmission {
 public:
  PortalAdmission(MapPoint e, MapPoint f, MapPoint g, MapPoint h, MapPoint k, MapPoint m)
      : e_(e), f_(f), g_(g), h_(h), k_(k), m_(m),
        fg_(f, g), he_(h, e), gf_(g, f), eh_(e, h), hg_(h, g), mk_(m, k) {}

  // True when the portal may be looked through.
  bool Admits(MapPoint p1, MapPoint p2) const {
    const LineEquation q(p1, p2);
    // Rule 1: a portal with both ends outside the window's wedge is passed
    // over when it lies beyond one of the extreme sight lines.
    // outside(X): Cross(F, G, X) >= 0 or Cross(E, X, H) >= 0.
    auto outside = [&](MapPoint x) { return fg_(x) >= 0 || he_(x) >= 0; };
    if (outside(p1) && outside(p2)) {
      // Cross(F, p1, G), Cross(E, H, p2), Cross(p1, p2, G), Cross(p1, p2, H),
      // Cross(p1, p2, K) and Cross(p1, p2, M), Cross(G, p2, H) and Cross(H, G, p1).
      if (gf_(p1) > 0 || eh_(p2) > 0 || q(g_) > 0 || q(h_) > 0 || (q(k_) > 0 && q(m_) > 0) ||
          (hg_(p2) > 0 && hg_(p1) > 0)) {
        return false;
      }
    }
    // Rule 2: wholly on the viewer's side of the entry line, or on it
    // (Cross(K, p, M) >= 0 for both ends).
    if (mk_(p1) >= 0 && mk_(p2) >= 0) return false;
    // Rule 3: degenerate or touching the window's far corners from outside.
    if ((PointsEqual(p2, g_) && PointsEqual(p1, h_)) || PointsEqual(p1, p2) ||
        (!PointsEqual(g_, k_) && PointsEqual(p1, g_)) ||
        (!PointsEqual(h_, m_) && PointsEqual(p2, h_))) {
      return false;
    }
    // Rule 4: some extreme corner must see the portal's front
    // (Cross(E, p1, p2) < 0 and Cross(G, p1, p2) < 0, or F and H alike).
    return (q(e_) < 0 && q(g_) < 0) || (q(f_) < 0 && q(h_) < 0);
  }

 private:
  MapPoint e_, f_, g_, h_, k_, m_;
  LineEquation fg_, he_, gf_, eh_, hg_, mk_;
};

// The might-see slot of path length `length`, the slot after it made to
// exist first (growing the slots moves them, so take pointers afterwards).
[[gnu::noinline]] void GrowReach(SearchState& st, std::size_t need) { st.reach.resize(need * 2); }

inline std::uint64_t* ReachSlot(SearchState& st, int length) {
  const std::size_t words = st.knowledge->Words();
  const std::size_t need = (static_cast<std::size_t>(length) + 2) * words;
  if (st.reach.size() < need) GrowReach(st, need);
  return st.reach.data() + static_cast<std::size_t>(length) * words;
}

// Marks `target` seen from the viewing sector at the current path length.
void Mark(SearchState& st, std::int32_t target) {
  st.marker.MarkVisible(target, st.pathLength);
  if (!st.unreached.empty()) {
    st.unreached[static_cast<std::uint32_t>(target) >> 6] &= ~(std::uint64_t{1} << (target & 63));
  }
}

// out := the path's set up to `via` narrowed by the might-see set of via's
// portal number `portal` and by via's reach set when via has been swept;
// true when some sector of it is still open.
bool NarrowReach(SearchState& st, const std::uint64_t* in, std::int32_t via, std::int32_t portal,
                 std::uint64_t* out) {
  const SweepKnowledge& know = *st.knowledge;
  const std::size_t words = know.Words();
  if (!IntersectAndTest(in, know.Portals().Set(portal), st.open, out, words)) return false;
  const std::uint64_t* reach = know.Reach(via);
  return reach == nullptr || IntersectAndTest(out, reach, st.open, out, words);
}

bool LengthStops(const model::SectorRecord& source, int pathLength) {
  return source.maxLength == pathLength && source.minLength <= source.maxLength;
}

// Trace display of a portal about to be looked through from a search step.
void TraceCandidate(SearchState& st, const ViewNode* left, const ViewNode* right,
                    const Window& w, MapPoint p1, MapPoint p2) {
  reject::MapDisplay& d = *st.output.display;
  const MapPoint k = left->point, m = right->point;
  d.SetDrawColour(kLightMagenta);
  d.DrawPolyline(left);
  d.DrawPolyline(right);
  d.DrawMapLine(k, p1);
  d.DrawMapLine(m, p2);
  d.SetDrawColour(kYellow);
  d.DrawMapLine(w.nearLeft, w.farLeft);
  d.DrawMapLine(w.nearRight, w.farRight);
  d.SetDrawColour(kBrown);
  d.DrawMapLine(p1, p2);
  d.WaitForKey(*st.output.keyboard);
  d.SetDrawColour(kBlack);
  d.DrawMapLine(w.nearLeft, w.farLeft);
  d.DrawMapLine(w.nearRight, w.farRight);
  d.DrawPolyline(left);
  d.DrawPolyline(right);
  d.DrawMapLine(k, p1);
  d.DrawMapLine(m, p2);
  d.SetDrawColour(kLightGrey);
}

#ifdef ZYK_POISON_NODES
// Poison build: the chain from `head` as node addresses, to prove that a
// level leaves the chains exactly as it found them.
std::vector<const ViewNode*> ChainSnapshot(const ViewNode* head) {
  std::vector<const ViewNode*> nodes;
  for (const ViewNode* n = Live(head); n != nullptr; n = Live(n->next)) nodes.push_back(n);
  return nodes;
}
[[noreturn]] void ReportChainChanged(const char* where) {
  std::fprintf(stderr, "zyk: a search level changed the chains it was given (%s)\n", where);
  std::abort();
}
#endif

// Looks through portal q of `via` (the sector just reached) into the sector
// beyond: counts the path, applies the sight rules of `via`, and runs the
// next step on chains extended by q's ends for `level`.
void StepThrough(SearchState& st, std::int32_t source, std::int32_t via, std::int32_t enteredBy,
                 const LineNode& q, std::int32_t portal, ViewNode* left, ViewNode* right,
                 std::int16_t level) {
  // A straight line crosses a line once at most: a portal already stepped
  // through on this path comes again only in a broken level whose lines
  // cross, where following it could go round forever.
  for (const LineNode* c : st.crossed) {
    if ((PointsEqual(c->p1, q.p1) && PointsEqual(c->p2, q.p2)) ||
        (PointsEqual(c->p1, q.p2) && PointsEqual(c->p2, q.p1))) {
      st.cut = true;
      return;
    }
  }
  st.crossed.push_back(&q);
  const model::SectorRecord& viaRecord = st.sectors[via];
  const bool closed = st.sectors[q.sector].isClosed;
  if (closed) ++st.doorCount;
  const bool active =
      !viaRecord.sightRules.empty() &&
      model::ApplySightRules(st.sectors, viaRecord.sightRules, q.p1, q.p2, st.blocked);
  if (model::LineIsBlocked(st.blocked, via, q.p1, q.p2)) {
    st.cut = true;
  } else {
#ifdef ZYK_POISON_NODES
    const auto leftBefore = ChainSnapshot(left);
    const auto rightBefore = ChainSnapshot(right);
#endif
    const NodePool::Mark mark = st.chains.pool().Top();
    ViewNode* nextLeft = st.chains.ExtendLeft(left, q.p1, level);
    ViewNode* nextRight = st.chains.ExtendRight(right, q.p2, level);
    const std::size_t programMark = st.programs->Mark();
    const std::uint32_t program = st.programs->Program(
        enteredBy, portal, Live(left)->point, Live(right)->point, nextLeft->point, nextRight->point);
    SearchSight(st, source, q.sector, left, right, nextLeft, nextRight, portal, program, level);
    st.programs->Drop(programMark);
    st.chains.pool().Release(mark);
#ifdef ZYK_POISON_NODES
    if (ChainSnapshot(left) != leftBefore || ChainSnapshot(right) != rightBefore) {
      ReportChainChanged("portal step");
    }
#endif
  }
  if (active) model::WithdrawSightRules(st.sectors, viaRecord.sightRules, q.p1, q.p2, st.blocked);
  if (closed) --st.doorCount;
  st.crossed.pop_back();
}

// The split rule for a wall with both ends inside the corridor. Returns
// after narrowing the corridor to the sight lines that pass the wall on one
// side, having searched the other side first when the wall stands free.
void SplitAtWall(SearchState& st, std::int32_t source, std::int32_t target, ViewNode* prevLeft,
                 ViewNode* prevRight, ViewNode* left, ViewNode* right, const WallStep& w,
                 std::int32_t enteredBy, std::uint32_t step, std::int16_t level) {
  const MapPoint k = left->point, m = right->point;
  const bool mend = st.limits.mends.fanExcludesOppositeHead;
  auto inLeftFan = [&](MapPoint x) {
    return !(mend && PointsEqual(x, m)) && PointInLeftFan(left, m, x);
  };
  auto inRightFan = [&](MapPoint x) {
    return !(mend && PointsEqual(x, k)) && PointInRightFan(right, k, x);
  };
  if (inLeftFan(w.p1)) {
    st.chains.InsertLeft(left, w.p2, level);
  } else if (inRightFan(w.p1)) {
    st.chains.InsertRight(right, w.p2, level);
  } else if (inLeftFan(w.p2)) {
    st.chains.InsertLeft(left, w.p1, level);
  } else if (inRightFan(w.p2)) {
    st.chains.InsertRight(right, w.p1, level);
  } else {
    // Free-standing: first every sight line with the wall on its left, in
    // a nested step of its own level, then go on with the wall on the right.
    const std::int16_t inner = static_cast<std::int16_t>(level + 1);
    ViewNode* const leftNext = left->next;
    ViewNode* const rightNext = right->next;
#ifdef ZYK_POISON_NODES
    const auto leftBefore = ChainSnapshot(left);
    const auto rightBefore = ChainSnapshot(right);
#endif
    const NodePool::Mark mark = st.chains.pool().Top();
    st.chains.InsertLeft(left, w.p1, inner);
    if (!inLeftFan(w.p2)) st.chains.InsertLeft(left, w.p2, inner);
    SearchSight(st, source, target, prevLeft, prevRight, left, right, enteredBy, step + 1, inner);
#ifdef ZYK_POISON_NODES
    if (left->next != leftNext || right->next != rightNext) ReportChainChanged("split");
#endif
    left->next = leftNext;
    right->next = rightNext;
    st.chains.pool().Release(mark);
#ifdef ZYK_POISON_NODES
    if (ChainSnapshot(left) != leftBefore || ChainSnapshot(right) != rightBefore) {
      ReportChainChanged("split");
    }
#endif
    st.chains.InsertRight(right, w.p1, level);
    if (!inRightFan(w.p2)) st.chains.InsertRight(right, w.p2, level);
  }
}

// Runs the wall walk of the crossed sector T from step `step` of its
// program: narrows, splits or blocks the corridor A->B ... K->M. True when
// a line blocks every sight line.
bool WallsBlock(SearchState& st, std::int32_t source, std::int32_t target, ViewNode* prevLeft,
                ViewNode* prevRight, ViewNode* left, ViewNode* right, std::int32_t enteredBy,
                std::uint32_t step, std::int16_t level) {
  for (;; ++step) {
    // A copy: a split adds programs, which may move the steps.
    const WallStep w = st.programs->Step(step);
    switch (w.op) {
      case WallOp::kInsertLeft:
        st.chains.InsertLeft(left, w.p1, level);
        break;
      case WallOp::kInsertRight:
        st.chains.InsertRight(right, w.p1, level);
        break;
      case WallOp::kSplit:
        SplitAtWall(st, source, target, prevLeft, prevRight, left, right, w, enteredBy, step,
                    level);
        break;
      case WallOp::kBlock:
        return true;
      case WallOp::kEnd:
        return false;
    }
  }
}

// The half-planes that every sector found beyond the sight window reaches
// into: beyond K->M, and between the extreme lines nearLeft->farRight and
// nearRight->farLeft, each of these bounds used only where the window's
// corners lie on its proper sides. Writes up to three planes; returns how many.
int WedgeOf(const Window& window, MapPoint k, MapPoint m, HalfPlane* planes) {
  const MapPoint e = window.nearLeft, f = window.nearRight;
  const MapPoint g = window.farLeft, h = window.farRight;
  int count = 0;
  planes[count++] = {k, m};
  if (!PointsEqual(e, g) && Cross(e, h, g) >= 0 && Cross(e, h, f) <= 0) planes[count++] = {e, h};
  if (!PointsEqual(f, h) && Cross(f, g, h) <= 0 && Cross(f, g, e) >= 0) planes[count++] = {g, f};
  return count;
}

// The sectors a path may still find beyond `target`: the path's might-see
// set, narrowed by what target's own sweep reached once it is done (the
// narrowed set goes into the slot after the path's, which the portal loop
// rewrites anyway).
const std::uint64_t* BeyondTarget(SearchState& st, std::int32_t target) {
  const std::uint64_t* slot = ReachSlot(st, st.pathLength);
  if (const std::uint64_t* reach = st.knowledge->Reach(target)) {
    std::uint64_t* scratch = ReachSlot(st, st.pathLength + 1);
    slot = ReachSlot(st, st.pathLength);
    IntersectAndTest(slot, reach, st.open, scratch, st.knowledge->Words());
    slot = scratch;
  }
  return slot;
}

// True when a step into `target` cannot add anything: target itself is no
// longer open, and no open sector that the path might still see lies in the
// wedge of the window as it stands before T's lines narrow it further.
// `reaches` is set when the wedge test ran and found such a sector.
bool NothingLeftToFind(SearchState& st, std::int32_t target, const Window& window,
                       const ViewNode* left, const ViewNode* right, bool& reaches) {
  if ((st.open[static_cast<std::uint32_t>(target) >> 6] >> (target & 63)) & 1u) return false;
  HalfPlane planes[3];
  const int count = WedgeOf(window, left->point, right->point, planes);
  reaches = AnyBoxReaches(st.knowledge->Portals(), BeyondTarget(st, target), st.open, planes,
                          count, st.boxHints.data());
  return !reaches;
}

}  // namespace

bool SearchOutput::MapShown() const { return display != nullptr && display->Shown(); }

void SearchSight(SearchState& st, std::int32_t source, std::int32_t target, ViewNode* prevLeft,
                 ViewNode* prevRight, ViewNode* left, ViewNode* right, std::int32_t enteredBy,
                 std::uint32_t program, std::int16_t level) {
  Window window;
  const bool open = st.doorCount < st.limits.doorLimit;
  if (!open) st.cut = true;
  // A walk whose first step blocks ends the step whatever the window is;
  // a walk without steps leaves the chains, and so the window, as they are.
  const WallOp firstOp = st.programs->Step(program).op;
  bool wedgeReaches = false;
  if (open && firstOp != WallOp::kBlock && ComputeWindow(left, right, window) &&
      !(st.prune && st.pathLength > 3 &&
        NothingLeftToFind(st, target, window, left, right, wedgeReaches)) &&
      (firstOp == WallOp::kEnd ||
       (!WallsBlock(st, source, target, prevLeft, prevRight, left, right, enteredBy, program,
                    level) &&
        ComputeWindow(left, right, window)))) {
    const MapPoint k = left->point, m = right->point;
    const bool shown = st.output.MapShown();
    Mark(st, target);
    if (st.pathLength == 3) {
      if (shown) {
        st.output.display->SetDrawColour(kYellow);
        st.output.display->DrawMapLine(k, m);
      } else if (st.output.console != nullptr) {
        st.output.console->Write(". \b");
      }
    }
    const model::SectorRecord& sourceRecord = st.sectors[source];
    const std::int64_t d2 = st.limits.maxDistanceSquared;
    const std::int16_t next = static_cast<std::int16_t>(level + 1);
    // Pruning: a portal is stepped through only while the sectors that every
    // portal of the path up to it might see include one still rejected.
    const bool prune = st.prune;
    // Only the portals that the admission test can let through after the
    // portal K->M came into target.
    const NumberedPortal* candidate = st.lines->FrontsBegin(enteredBy);
    const NumberedPortal* candidatesEnd = st.lines->FrontsEnd(enteredBy);
    // Every sector found from here on is touched by a sight line after it
    // has crossed K->M, and between the extreme lines nearLeft->farRight and
    // nearRight->farLeft of the window (each bound used only where the
    // window's corners lie on its proper sides).
    HalfPlane planes[4];
    int planeCount = 0;
    if (prune) {
      planeCount = WedgeOf(window, k, m, planes);
      // A walk without steps leaves the window, and so the answer of the
      // test before the walls, as it was.
      const bool known = wedgeReaches && firstOp == WallOp::kEnd;
      if (!known && !AnyBoxReaches(st.knowledge->Portals(), BeyondTarget(st, target), st.open,
                                   planes, planeCount, st.boxHints.data())) {
        candidate = candidatesEnd;
      }
    }
    const PortalAdmission admission(window.nearLeft, window.nearRight, window.farLeft,
                                    window.farRight, k, m);
    for (; candidate != candidatesEnd; ++candidate) {
      const LineNode* q = candidate->line;
      const std::int32_t index = candidate->number;
      const MapPoint p1 = q->p1, p2 = q->p2;
      if (q->sector == source) continue;
      if (!admission.Admits(p1, p2)) continue;
      if (DistanceSquared(st.sourceP1, p1) > d2 && DistanceSquared(st.sourceP2, p2) > d2) {
        st.cut = true;
        continue;
      }
      const bool tracing = st.trace && shown;
      if (tracing) TraceCandidate(st, left, right, window, p1, p2);
      if (LengthStops(sourceRecord, st.pathLength)) {
        st.cut = true;
      } else {
        bool mayClear = true;
        if (prune) {
          std::uint64_t* after = ReachSlot(st, st.pathLength + 1);
          mayClear = NarrowReach(st, ReachSlot(st, st.pathLength), target, index, after);
          if (mayClear) {
            planes[planeCount] = {p1, p2};
            mayClear = AnyBoxReaches(st.knowledge->Portals(), after, st.open, planes,
                                     planeCount + 1, st.boxHints.data());
          }
        }

        if (mayClear) {
          ++st.pathLength;
          StepThrough(st, source, target, enteredBy, *q, index, left, right, next);
          --st.pathLength;
        }
      }
      if (tracing) {
        st.output.display->SetDrawColour(kBrown);
        st.output.display->DrawMapLine(p1, p2);
        st.output.display->WaitForKey(*st.output.keyboard);
      }
    }
    if (st.pathLength == 3 && shown) {
      st.output.display->SetDrawColour(kMagenta);
      st.output.display->DrawMapLine(k, m);
    }
  }
  st.chains.Restore(left, right, level);
}

namespace {

// The first step from source line left->right of `source` into `t`, the
// sector across it: t is always visible; every portal of t that the source
// line can see into is searched on.
void FirstStep(SearchState& st, std::int32_t source, std::int32_t t, std::int32_t sourceLine,
               ViewNode* left, ViewNode* right) {
  const model::SectorRecord& sourceRecord = st.sectors[source];
  const model::SectorRecord& tRecord = st.sectors[t];
  st.pathLength = 2;
  Mark(st, t);
  const MapPoint a = Live(left)->point, b = Live(right)->point;
  const bool shown = st.output.MapShown();
  if (st.prune) {
    const MightSee& portals = st.knowledge->Portals();
    ReachSlot(st, 3);
    const std::uint64_t* set = portals.Set(sourceLine);
    std::copy(set, set + st.knowledge->Words(), ReachSlot(st, 2));
  }
  const PortalAdmission admission(a, b, a, b, a, b);
  // Only the portals of t that the admission test can let through after
  // the source line.
  const NumberedPortal* candidatesEnd = st.lines->FrontsEnd(sourceLine);
  for (const NumberedPortal* c = st.lines->FrontsBegin(sourceLine); c != candidatesEnd; ++c) {
    const LineNode* q = c->line;
    const std::int32_t index = c->number;
    if (q->sector == source) continue;
    if (!admission.Admits(q->p1, q->p2)) continue;
    if (st.trace && shown) {
      reject::MapDisplay& d = *st.output.display;
      d.SetDrawColour(kLightGrey);
      d.DrawMapLine(a, q->p1);
      d.DrawMapLine(b, q->p2);
      d.WaitForKey(*st.output.keyboard);
      d.SetDrawColour(kBlack);
      d.DrawMapLine(a, q->p1);
      d.DrawMapLine(b, q->p2);
      d.SetDrawColour(kLightGrey);
    }
    st.doorCount = (tRecord.isClosed ? 1 : 0) + (sourceRecord.isClosed ? 1 : 0);
    st.pathLength = 3;
    if (LengthStops(sourceRecord, 2)) {
      st.cut = true;
      continue;
    }
    if (st.stop != nullptr &&
        (st.stop->load(std::memory_order_relaxed) || platform::g_stopRequested != 0)) {
      // The run is ending: this row is never committed nor its reach used.
      st.cut = true;
      return;
    }
    const bool closed = st.sectors[q->sector].isClosed;
    if (closed) ++st.doorCount;
    const bool active = !tRecord.sightRules.empty() &&
                        model::ApplySightRules(st.sectors, tRecord.sightRules, q->p1, q->p2,
                                               st.blocked);
    if (model::LineIsBlocked(st.blocked, t, q->p1, q->p2)) {
      st.cut = true;
    } else {
      if (st.output.keyboard != nullptr) st.output.keyboard->CheckForStop();
      // The third sector is always searched (it writes the console's
      // progress dot); its own portals are pruned.
      if (st.prune) NarrowReach(st, ReachSlot(st, 2), t, index, ReachSlot(st, 3));
      const NodePool::Mark mark = st.chains.pool().Top();
      ViewNode* nextLeft = st.chains.ExtendLeft(left, q->p1, 2);
      ViewNode* nextRight = st.chains.ExtendRight(right, q->p2, 2);
      const std::size_t programMark = st.programs->Mark();
      const std::uint32_t program =
          st.programs->Program(sourceLine, index, a, b, nextLeft->point, nextRight->point);
      SearchSight(st, source, q->sector, left, right, nextLeft, nextRight, index, program, 2);
      st.programs->Drop(programMark);
      st.chains.pool().Release(mark);
    }
    if (active) model::WithdrawSightRules(st.sectors, tRecord.sightRules, q->p1, q->p2, st.blocked);
    if (closed) --st.doorCount;
  }
}

}  // namespace

void SweepSector(SearchState& st, std::int32_t s) {
  const model::SectorRecord& sector = st.sectors[s];
  st.trace = sector.trace;
  if (sector.mergedInto != -1) return;
  if (sector.maxLength == 0 && sector.minLength <= sector.maxLength) return;
  if (st.lines == nullptr) {
    st.ownLines = std::make_shared<const LineTable>(st.sectors);
    st.lines = st.ownLines.get();
  }
  if (st.programs == nullptr) {
    st.programs = std::make_shared<WallPrograms>(st.sectors, *st.lines, st.limits.mends);
  }
  const bool shown = st.output.MapShown();
  const bool know = st.knowledge != nullptr && st.knowledge->Enabled();
  st.prune = know && !(st.trace && shown);
  st.cut = false;
  if (know) {
    st.boxHints.resize(st.knowledge->Portals().HintWords(), 0);
    const std::size_t words = st.knowledge->Words();
    st.unreached.assign(words, ~std::uint64_t{0});
    if (const std::int32_t tail = st.sectors.Count() % 64; tail != 0) {
      st.unreached[words - 1] = (std::uint64_t{1} << tail) - 1;
    }
    st.open = st.knowledge->ReachUsable() ? st.unreached.data() : st.marker.RejectedWords();
  }
  st.pathLength = 1;
  Mark(st, s);
  const std::string number = text::RightJustify(text::NumberText(s), 4);
  if (shown) {
    reject::MapDisplay& d = *st.output.display;
    d.SetDrawColour(kWhite);
    d.DrawStatusText(0, 0, number);
    if (st.trace) {
      d.SetDrawColour(s % 2 != 0 ? kWhite : kBlack);
      d.DrawStatusText(100, 0, text::NumberText(platform::HeapBytesInUse()));
    }
  }
  if (!LengthStops(sector, 1)) {
    std::int32_t index = st.lines->FirstPortal(s);
    for (const LineNode* p = sector.portals; p != nullptr; p = p->next, ++index) {
      if (!shown && st.output.console != nullptr) {
        st.output.console->Write("\rCurrent Sector: " + text::NumberText(s) + std::string(50, ' ') +
                                 std::string(50, '\b'));
      }
      st.sourceP1 = p->p1;
      st.sourceP2 = p->p2;
      ViewNode* left = st.chains.NewNode(p->p1, 0);
      ViewNode* right = st.chains.NewNode(p->p2, 0);
      if (shown) {
        st.output.display->SetDrawColour(kRed);
        st.output.display->DrawMapLine(p->p1, p->p2);
      }
      const bool active = !sector.sightRules.empty() &&
                          model::ApplySightRules(st.sectors, sector.sightRules, p->p1, p->p2,
                                                 st.blocked);
      if (model::LineIsBlocked(st.blocked, s, p->p1, p->p2)) {
        st.cut = true;
      } else {
        FirstStep(st, s, p->sector, index, left, right);
      }
      if (active) model::WithdrawSightRules(st.sectors, sector.sightRules, p->p1, p->p2, st.blocked);
      if (shown) {
        st.output.display->SetDrawColour(kCyan);
        st.output.display->DrawMapLine(p->p1, p->p2);
      }
      st.chains.Dispose(left);
      st.chains.Dispose(right);
      st.chains.pool().ReleaseAll();
    }
  } else {
    st.cut = true;
  }
  if (know && !st.cut) st.knowledge->Publish(s, st.unreached.data());
  if (shown) {
    st.output.display->SetDrawColour(kBlack);
    st.output.display->DrawStatusText(0, 0, number);
  }
}

}  // namespace zyk::sight
