// The sweep of one viewing sector: its source lines, the first step across each, and the search
// beyond.
#include <algorithm>

#include "base/sector_set.h"
#include "model/sight_rules.h"
#include "sight/line_marks.h"
#include "sight/path_guards.h"
#include "sight/portal_admission.h"
#include "sight/search.h"
#include "sight/search_pruning.h"

namespace zyk::sight {

namespace {

using model::LineNode;
using model::MapPoint;

// The path through the portal q (number `portal`) of the first sector t,
// seen from the source line A->B with chains `left`, `right`: the third
// sector is always searched; its own portals are pruned.
void SearchThirdSector(SearchState& st, std::int32_t t, std::int32_t sourceLine, const LineNode& q,
                       std::int32_t portal, ViewNode* left, ViewNode* right) {
  const DoorOnPath door(st, st.sectors[q.sector].isClosed);
  const ActiveSightRules rules(st, st.sectors[t], q.p1, q.p2);
  if (model::LineIsBlocked(st.blocked, t, q.p1, q.p2)) {
    st.cut = true;
    return;
  }
  if (st.prune) NarrowReach(st, ReachSlot(st, 2), t, portal, ReachSlot(st, 3));
  const StepScratch scratch(st);
  Corridor c;
  c.target = q.sector;
  c.prevLeft = left;
  c.prevRight = right;
  c.level = 2;
  c.left = st.chains.ExtendLeft(left, q.p1, c.level);
  c.right = st.chains.ExtendRight(right, q.p2, c.level);
  c.enteredBy = portal;
  c.crossedEntry = sourceLine;
  SearchSight(st, c);
}

// The first step from source line left->right (number `sourceLine`) of the
// viewing sector into `t`, the sector across it: t is always visible;
// every portal of t that the source line can see into is searched on.
void FirstStep(SearchState& st, std::int32_t t, std::int32_t sourceLine, ViewNode* left,
               ViewNode* right) {
  const model::SectorRecord& source = st.sectors[st.source];
  st.pathLength = 2;
  MarkWithEvidence(st, t, [](SightEvidence&) {});
  const MapPoint a = Live(left)->point, b = Live(right)->point;
  if (st.prune) {
    ReachSlot(st, 3);
    const std::uint64_t* set = st.knowledge->Portals().Set(sourceLine);
    std::copy(set, set + st.knowledge->Words(), ReachSlot(st, 2));
  }
  const PortalAdmission admission(a, b, a, b, a, b);
  const NumberedPortal* const end = st.lines.FrontsEnd(sourceLine);
  for (const NumberedPortal* c = st.lines.FrontsBegin(sourceLine); c != end; ++c) {
    const LineNode& q = *c->line;
    if (q.sector == st.source || !admission.Admits(q.p1, q.p2)) continue;
    if (st.traceSteps) st.observer.TraceFirstStep(a, b, q.p1, q.p2);
    st.doorCount = (st.sectors[t].isClosed ? 1 : 0) + (source.isClosed ? 1 : 0);
    st.pathLength = 3;
    if (PathEndsAt(source.sourceWindow, 2)) {
      st.cut = true;
      continue;
    }
    st.observer.PathStarting();
    if (st.stop.Requested()) {
      // The run is ending: this row is never committed nor its reach used.
      st.cut = true;
      return;
    }
    SearchThirdSector(st, t, sourceLine, q, c->number, left, right);
  }
}

// Sight from the source line p (number `sourceLine`) of the viewing sector.
void SweepSourceLine(SearchState& st, const LineNode& p, std::int32_t sourceLine) {
  const model::SectorRecord& sector = st.sectors[st.source];
  st.observer.SourceLineStarted(st.source, p.p1, p.p2);
  st.sourceP1 = p.p1;
  st.sourceP2 = p.p2;
  st.sourceInto = p.sector;
  ViewNode* left = st.chains.NewNode(p.p1, 0);
  ViewNode* right = st.chains.NewNode(p.p2, 0);
  {
    const ActiveSightRules rules(st, sector, p.p1, p.p2);
    if (model::LineIsBlocked(st.blocked, st.source, p.p1, p.p2)) {
      st.cut = true;
    } else {
      FirstStep(st, p.sector, sourceLine, left, right);
    }
  }
  st.observer.SourceLineFinished(p.p1, p.p2);
  st.chains.Dispose(left);
  st.chains.Dispose(right);
  st.chains.pool().ReleaseAll();
}

// The first pass of a pruned sweep: the sector across each source line
// that no sight rule closes is marked, as FirstStep marks it, before any
// longer path is searched. Without it the sectors across the source lines
// searched last stay open until their turn, and every path from the earlier
// source lines that might reach them is followed to its end.
void MarkNeighbours(SearchState& st) {
  const model::SectorRecord& sector = st.sectors[st.source];
  for (const LineNode* p = sector.portals; p != nullptr; p = p->next) {
    const ActiveSightRules rules(st, sector, p->p1, p->p2);
    if (model::LineIsBlocked(st.blocked, st.source, p->p1, p->p2)) {
      st.cut = true;
    } else {
      st.pathLength = 2;
      Mark(st, p->sector);
    }
  }
}

// Sight from every source line of the viewing sector. A pruned sweep marks
// the sectors across them first (MarkNeighbours) and ends there when no
// sector is left open. The row comes out the same: a sector is cleared on
// every path that reaches it, so the row is the union over all paths in
// any order, the first pass marks only what the full search marks at its
// first steps, pairs on a sight line are marked by whichever path follows
// that line anyway, and the pruning leaves a path alone only when nothing
// it might reach is still open. Not when a report is written: it records
// the path length of each pair's first clear, which the order changes.
void SweepSourceLines(SearchState& st) {
  if (st.prune && !st.marker.Reporting()) {
    MarkNeighbours(st);
    if (!sector_bits::AnyCommon(st.open, st.open, st.knowledge->Words())) return;
  }
  std::int32_t index = st.lines.FirstPortal(st.source);
  for (const LineNode* p = st.sectors[st.source].portals; p != nullptr && !st.stop.Requested();
       p = p->next, ++index) {
    // Sight lines found meanwhile, on this thread or others, may have
    // joined more pairs. What the observer is told must not depend on
    // them, so every source line is still swept.
    if (st.sightLines) MarkSeenPairs(st);
    SweepSourceLine(st, *p, index);
  }
}

// Sets up the pruning of the viewing sector's search.
void BeginPruning(SearchState& st) {
  const bool know = st.knowledge != nullptr && st.knowledge->Enabled();
  st.prune = know && !st.traceSteps;
  if (!know) return;
  st.boxHints.resize(st.knowledge->Portals().HintWords(), 0);
  st.unreached.Reset(st.sectors.Count(), true);
  st.open = st.knowledge->ReachUsable() ? st.unreached.Words() : st.marker.RejectedWords();
  // Sight lines mark pairs ahead of the search only where nothing but the
  // walls limits it: no sight rule or length window (no reach sets without
  // them either), no distance limit that any path could meet (the door
  // limit is tested per line), and no report or evidence that wants to know
  // the path that first marks a pair.
  st.sightLines = st.prune && st.knowledge->Seen() != nullptr && !st.marker.Reporting() &&
                  st.evidence == nullptr &&
                  st.limits.maxDistanceSquared >= st.knowledge->ExtentSquared();
}

}  // namespace

void SweepSector(SearchState& st, std::int32_t s) {
  const model::SectorRecord& sector = st.sectors[s];
  if (sector.mergedInto != -1 || PathEndsAt(sector.sourceWindow, 0)) return;
  st.source = s;
  st.traceSteps = st.observer.TracesSector(s);
  st.cut = false;
  BeginPruning(st);
  st.pathLength = 1;
  MarkWithEvidence(st, s, [](SightEvidence&) {});
  st.observer.SectorStarted(s);
  if (st.stop.Requested()) return;
  if (PathEndsAt(sector.sourceWindow, 1)) {
    st.cut = true;
  } else {
    SweepSourceLines(st);
  }
  const bool know = st.knowledge != nullptr && st.knowledge->Enabled();
  if (know && !st.cut && !st.stop.Requested()) st.knowledge->Publish(s, st.unreached.Words());
  if (st.sightLines) st.knowledge->Seen()->RowFinished(s);
  st.observer.SectorFinished(s);
}

}  // namespace zyk::sight
