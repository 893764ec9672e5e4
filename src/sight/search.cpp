// One step of the sight search: the window of a corridor, the target it reaches, the portals
// beyond.
#include "sight/search.h"

#include <algorithm>

#include "model/geometry.h"
#include "model/sight_rules.h"
#include "sight/line_blocks.h"
#include "sight/line_marks.h"
#include "sight/path_guards.h"
#include "sight/portal_admission.h"
#include "sight/search_pruning.h"
#include "sight/wall_program.h"
#include "sight/wall_walk.h"

namespace zyk::sight {

namespace {

using model::DistanceSquared;
using model::LineNode;
using model::MapPoint;

// True when a portal on the line of portal number `portal` was already
// stepped through on this path (either way round). A straight line crosses
// a line once at most, so that happens only in a broken level whose lines
// cross, where following it could go round forever.
bool CrossedBefore(const SearchState& st, std::int32_t portal) {
  return st.crossed[static_cast<std::size_t>(st.lines.EdgeOf(portal))] != 0;
}

// Looks through portal q (number `portal`) of the target of `c`, the sector
// just reached, into the sector beyond: counts the path, applies the
// target's sight rules, and runs the next step on chains extended by q's
// ends for the next level.
void StepThrough(SearchState& st, const Corridor& c, const LineNode& q, std::int32_t portal) {
  if (CrossedBefore(st, portal)) {
    st.cut = true;
    return;
  }
  const CrossedPortal crossed(st, portal);
  const DoorOnPath door(st, st.sectors[q.sector].isClosed);
  const ActiveSightRules rules(st, st.sectors[c.target], q.p1, q.p2);
  if (model::LineIsBlocked(st.blocked, c.target, q.p1, q.p2)) {
    st.cut = true;
    return;
  }
  const ChainsUnchanged unchanged(c.left, c.right, "portal step");
  const StepScratch scratch(st);
  Corridor next;
  next.target = q.sector;
  next.prevLeft = c.left;
  next.prevRight = c.right;
  next.level = static_cast<std::int16_t>(c.level + 1);
  next.left = st.chains.ExtendLeft(c.left, q.p1, next.level);
  next.right = st.chains.ExtendRight(c.right, q.p2, next.level);
  next.enteredBy = portal;
  next.crossedEntry = c.enteredBy;
  SearchSight(st, next);
}

// True when sight beyond the window may still add to the row through the
// portal p1->p2 of the target (number `portal`, leading into `into`): the
// path's might-see set narrowed by the portal's still holds `into` while it
// is open, or an open sector whose box and a portal reach into the wedge
// `planes` cut by the portal's line. Writes the narrowed set into the slot
// of the next path length.
bool PortalMayClear(SearchState& st, std::int32_t target, std::int32_t portal, std::int32_t into,
                    MapPoint p1, MapPoint p2, HalfPlane* planes, int planeCount) {
  std::uint64_t* after = ReachSlot(st, st.pathLength + 1);
  if (!NarrowReach(st, ReachSlot(st, st.pathLength), target, portal, after)) return false;
  // A portal into a sector that is still open is looked through: the step
  // beyond it either finds that sector or finds its window empty.
  if (sector_bits::Has(after, into) && IsOpen(st, into)) return true;
  planes[planeCount] = {p1, p2};
  return AnyBoxReaches(st.knowledge->Portals(), after, st.open, planes, planeCount + 1,
                       st.boxHints.data());
}

// Looks through the portal `candidate` of the target of `c`, which the
// admission test passed, unless a limit or the pruning stops it; `planes`
// hold the wedge of the window for the pruning. False when the run stops.
bool LookThrough(SearchState& st, const Corridor& c, const Window& window,
                 const NumberedPortal& candidate, HalfPlane* planes, int planeCount) {
  const LineNode& q = *candidate.line;
  const std::int64_t d2 = st.limits.maxDistanceSquared;
  if (DistanceSquared(st.sourceP1, q.p1) > d2 && DistanceSquared(st.sourceP2, q.p2) > d2) {
    st.cut = true;
    return true;
  }
  if (st.traceSteps) {
    st.observer.TraceCandidate(c.left, c.right, window, q.p1, q.p2);
    if (st.stop.Requested()) return false;
  }
  if (PathEndsAt(st.sectors[st.source].sourceWindow, st.pathLength)) {
    st.cut = true;
  } else if (!st.prune || PortalMayClear(st, c.target, candidate.number, q.sector, q.p1, q.p2,
                                         planes, planeCount)) {
    const LongerPath longer(st);
    StepThrough(st, c, q, candidate.number);
  }
  if (st.traceSteps) {
    st.observer.TraceCandidateDone(q.p1, q.p2);
    if (st.stop.Requested()) return false;
  }
  return true;
}

// The portal loop of a step whose corridor reached its target through the
// window `window`: each portal the admission test passes is looked through.
// A block of portals that lies wholly where the admission test refuses
// every portal is stepped past at once. `wedgeKnown` is set when the wedge
// test of the same window already found an open sector.
void LookBeyond(SearchState& st, const Corridor& c, const Window& window, bool wedgeKnown) {
  const MapPoint k = c.left->point, m = c.right->point;
  // Every sector found from here on is touched by a sight line after it has
  // crossed K->M, and between the extreme lines of the window.
  HalfPlane planes[kMaxHalfPlanes];
  int planeCount = 0;
  if (st.prune) {
    planeCount = WedgeOf(window, k, m, planes);
    if (!wedgeKnown && !WedgeReachesOpen(st, c.target, planes, planeCount)) return;
  }
  const PortalAdmission admission(window.nearLeft, window.nearRight, window.farLeft,
                                  window.farRight, k, m);
  const BlockOutsideWedgeTest outside(window.nearLeft, window.nearRight, window.farLeft,
                                      window.farRight);
  VisitBlocks<false>(
      st.lines.FrontsBegin(c.enteredBy), st.lines.FrontsEnd(c.enteredBy),
      st.lines.FrontBlocks(c.enteredBy), [&](const LineBlock& box) { return outside.Refuses(box); },
      [&](const NumberedPortal& candidate) {
        const LineNode& q = *candidate.line;
        if (q.sector == st.source || !admission.Admits(q.p1, q.p2)) return true;
        return LookThrough(st, c, window, candidate, planes, planeCount);
      });
}

// True when a step into the target of `c` cannot add anything: the target
// is no longer open, and no open sector that the path might still see lies
// in the wedge of the window as it stands before T's lines narrow it
// further. `wedgeReaches` is set when the wedge test ran and found one.
bool NothingLeftToFind(SearchState& st, const Corridor& c, const Window& window,
                       bool& wedgeReaches) {
  if (IsOpen(st, c.target)) return false;
  HalfPlane planes[kMaxHalfPlanes];
  const int count = WedgeOf(window, c.left->point, c.right->point, planes);
  wedgeReaches = WedgeReachesOpen(st, c.target, planes, count);
  return !wedgeReaches;
}

// The target is reached: marked seen, and the portals beyond looked through.
void VisitTarget(SearchState& st, const Corridor& c, const Window& window, bool wedgeKnown) {
  const MapPoint k = c.left->point, m = c.right->point;
  ++st.counts.windows;
  const bool firstReach = st.sightLines && IsOpen(st, c.target);
  MarkWithEvidence(st, c.target, [&](SightEvidence& e) {
    e.nearLeft = window.nearLeft;
    e.nearRight = window.nearRight;
    e.farLeft = window.farLeft;
    e.farRight = window.farRight;
    e.k = k;
    e.m = m;
  });
  if (firstReach) MarkAlongWindow(st, window);
  const bool third = st.pathLength == 3;
  if (third) st.observer.ThirdSectorSeen(k, m);
  LookBeyond(st, c, window, wedgeKnown);
  if (third) st.observer.ThirdSectorLeft(k, m);
}

// The first operation of the corridor's wall walk, which is worked out
// first when it is not made yet.
WallOp FirstOpOfWalk(SearchState& st, Corridor& c) {
  if (c.program == Corridor::kNotMade) {
    c.program = st.programs.Program(c.crossedEntry, c.enteredBy, Live(c.prevLeft)->point,
                                    Live(c.prevRight)->point, c.left->point, c.right->point);
  }
  return st.programs.Step(c.program).op;
}

// The window of the corridor after T's lines, or false when no straight
// line reaches the target through it. The window before T's lines comes
// first: a step that the pruning then leaves alone marks nothing whatever
// T's lines do, so its walk is never worked out.
bool ReachesTarget(SearchState& st, Corridor& c, Window& window, bool& wedgeKnown) {
  if (st.doorCount >= st.limits.doorLimit) {
    st.cut = true;
    return false;
  }
  if (!ComputeWindow(c.left, c.right, window)) return false;
  // Told before the pruning, which depends on what other threads have done.
  if (st.pathLength == 3 && c.program == Corridor::kNotMade) st.observer.ThirdSectorLookedInto();
  bool wedgeReaches = false;
  if (st.prune && st.pathLength >= 3 && NothingLeftToFind(st, c, window, wedgeReaches)) {
    return false;
  }
  // A walk whose first step blocks ends the step whatever the window is; a
  // walk without steps leaves the chains, and so the window, as they are.
  const WallOp firstOp = FirstOpOfWalk(st, c);
  if (firstOp == WallOp::kBlock) return false;
  if (firstOp == WallOp::kEnd) {
    wedgeKnown = wedgeReaches;
    return true;
  }
  return !WallsBlock(st, c) && ComputeWindow(c.left, c.right, window);
}

}  // namespace

void SearchSight(SearchState& st, const Corridor& corridor) {
  ++st.counts.steps;
  st.counts.deepest = std::max<int>(st.counts.deepest, corridor.level);
  Corridor c = corridor;  // with its walk once that is worked out
  Window window;
  bool wedgeKnown = false;
  if (ReachesTarget(st, c, window, wedgeKnown)) VisitTarget(st, c, window, wedgeKnown);
  st.chains.Restore(c.left, c.right, c.level);
}

}  // namespace zyk::sight
