// Everything one sweeping thread changes while it searches: chains, path
// counters, blocked lines and the row being marked.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/sector_set.h"
#include "base/stop_flag.h"
#include "model/line_node.h"
#include "model/map_point.h"
#include "model/sector_table.h"
#include "model/sight_rule.h"
#include "sight/line_table.h"
#include "sight/row_marker.h"
#include "sight/search_limits.h"
#include "sight/sweep_knowledge.h"
#include "sight/sweep_observer.h"
#include "sight/view_chain.h"
#include "sight/wall_program.h"

namespace zyk::sight {

// What the search of one thread has done so far, for benchmarks and
// profiles: read only by callers, never by the search itself.
struct SearchCounts {
  // Search steps (one corridor into one sector, each side of a split counted).
  std::uint64_t steps = 0;
  // Free-standing walls that split a corridor in two.
  std::uint64_t splits = 0;
  // Steps whose corridor kept a window, so that they marked their sector.
  std::uint64_t windows = 0;
  // The deepest search level of a step.
  int deepest = 0;
  // `steps` when a mark last found its pair still rejected: the steps after
  // it went into proving that the rest stay rejected.
  std::uint64_t stepsAtLastClear = 0;
};

// What the threads of one sweep share, read-only while they search.
struct SweepShared {
  const model::SectorTable& sectors;
  const LineTable& lines;
  SearchLimits limits;
  // How much of the wall walks the sweep keeps (see ProgramStore).
  WallPrograms::Limits programs;
  // What the sweep knows for pruning, or null: then every path is searched.
  SweepKnowledge* knowledge = nullptr;
  // The path length from which marked pairs are reported; none: no report.
  std::optional<int> reportFrom;
  // The first sightings to give evidence for, or null.
  const EvidenceRequest* evidence = nullptr;
  // The wall walks the threads share, or null: each thread keeps its own.
  ProgramStore* programStore = nullptr;
};

// The whole changing state of one sweeping thread. Nothing of the search
// lives anywhere else, so several states can sweep different sectors of
// the same read-only model at once.
struct SearchState {
  SearchState(const SweepShared& shared, SweepObserver& sweepObserver, const StopFlag& stopFlag)
      : sectors(shared.sectors),
        lines(shared.lines),
        limits(shared.limits),
        knowledge(shared.knowledge),
        evidence(shared.evidence),
        observer(sweepObserver),
        stop(stopFlag),
        programs(
            shared.programStore != nullptr
                ? WallPrograms(shared.lines, shared.limits.mends, *shared.programStore)
                : WallPrograms(shared.sectors, shared.lines, shared.limits.mends, shared.programs)),
        crossed(static_cast<std::size_t>(shared.lines.EdgeCount()), 0),
        blocked(shared.sectors.Count()),
        marker(shared.sectors, shared.reportFrom) {}

  const model::SectorTable& sectors;
  // Every sector's lines as the wall walk reads them.
  const LineTable& lines;
  const SearchLimits limits;
  SweepKnowledge* const knowledge;
  const EvidenceRequest* const evidence;
  SweepObserver& observer;
  // Looked at after the observer's stop points: when set, the search returns.
  const StopFlag& stop;
  // The wall walk of each pair of portals met so far.
  WallPrograms programs;
  ViewChains chains;
  // The viewing sector being swept.
  std::int32_t source = -1;
  // Sectors on the current sight path, the viewing sector included.
  int pathLength = 0;
  // Closed sectors on the current path, source and target included.
  int doorCount = 0;
  // Per line of the level's portals (LineTable::EdgeOf), set while the
  // current path has stepped through a portal on it after the first step.
  // A straight line crosses a line once at most, so a path that comes to
  // one of them again (either way round) exists only in a broken level
  // whose lines cross, and is not followed: that keeps the search finite
  // there.
  std::vector<std::uint8_t> crossed;
  // The source line of the sweep: its ends are the reference of the
  // distance limit.
  model::MapPoint sourceP1;
  model::MapPoint sourceP2;
  // The observer shows the current viewing sector's search step by step.
  bool traceSteps = false;
  // Lines closed by active sight rules, per sector; empty between source lines.
  model::BlockedLines blocked;
  // The row of the viewing sector.
  RowMarker marker;
  // Whether the search of the current viewing sector leaves alone the paths
  // that cannot add to its row (never while a trace is shown).
  bool prune = false;
  // The sectors a path may still add: the row's rejected sectors, or, while
  // reach sets are in use, `unreached`.
  const std::uint64_t* open = nullptr;
  // The sectors the current viewing sector's sweep has not reached yet.
  SectorSet unreached;
  // Per sector, the portal AnyBoxReaches tries first (see there).
  std::vector<std::int32_t> boxHints;
  // Set when a length, door or distance limit or a closed line stopped a
  // path of the current viewing sector (its reach set is then incomplete).
  bool cut = false;
  // reach[L]: the sectors that every portal and swept sector on the current
  // path up to the sector at path length L might see (grown on demand).
  std::vector<std::uint64_t> reach;
  SearchCounts counts;
  // Whether the search of the current viewing sector marks the sectors on
  // the sight lines it finds, and takes the pairs that other sectors' sight
  // lines joined (see SweepKnowledge::Seen).
  bool sightLines = false;
  // The sector across the current source line.
  std::int32_t sourceInto = -1;
  // The sectors on the last sight line walked (scratch).
  std::vector<std::int32_t> along;
};

}  // namespace zyk::sight
