// Everything one sweeping thread changes while it searches: chains, path
// counters, blocked lines and the row being marked.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/map_point.h"
#include "model/sector_table.h"
#include "model/sight_rule.h"
#include "reject/row_marker.h"
#include "sight/view_chain.h"

namespace zyk::platform {
class Console;
class Keyboard;
}  // namespace zyk::platform

namespace zyk::reject {
class MapDisplay;
}

namespace zyk::sight {

class SweepKnowledge;
class LineTable;
class WallPrograms;

// Narrow mends of known false rejects, all on in a run. Each can be
// switched off so that the benchmark can measure what it changes.
struct SearchMends {
  // A line of the crossed sector lying wholly on or behind the entry line
  // cannot stop sight that has crossed the entry line: the wall walk
  // passes over it.
  bool passLinesBehindEntry = true;
  // In the fan tests of a free-standing wall, a wall end equal to the head
  // point of the opposite chain is not inside the fan.
  bool fanExcludesOppositeHead = true;
  // A wall from region 4 to region 6 that reaches behind the entry line
  // blocks when K or M lies on its far side; otherwise it does nothing.
  bool wallAcrossBlocksOnEitherEnd = true;
};

// The limits of a search, fixed for the whole sweep.
struct SearchLimits {
  // A path stops once it holds this many closed sectors (1000 and above:
  // no limit in practice).
  int doorLimit = 1000;
  // Squared distance limit in map units squared, measured from the source
  // line's ends to a portal's ends beyond the first sector.
  std::int64_t maxDistanceSquared = std::int64_t{46000} * 46000;
  SearchMends mends;
};

// What the search shows while it works; all null in a thread that has no
// console or map (the search then only marks its row).
struct SearchOutput {
  reject::MapDisplay* display = nullptr;
  platform::Console* console = nullptr;
  platform::Keyboard* keyboard = nullptr;
  bool MapShown() const;
};

// The whole changing state of one sweeping thread. Nothing of the search
// lives anywhere else, so several states can sweep different sectors of
// the same read-only model at once.
struct SearchState {
  SearchState(const model::SectorTable& sectorTable, const SearchLimits& searchLimits,
              std::int16_t reportDistance)
      : sectors(sectorTable),
        limits(searchLimits),
        blocked(sectorTable.Count()),
        marker(sectorTable, reportDistance) {}

  const model::SectorTable& sectors;
  SearchLimits limits;
  ViewChains chains;
  // Sectors on the current sight path, the viewing sector included.
  int pathLength = 0;
  // Closed sectors on the current path, source and target included.
  int doorCount = 0;
  // The portals stepped through on the current path after the first. A
  // straight line crosses a line once at most, so a path that comes to one
  // of them again (either way round) exists only in a broken level whose
  // lines cross, and is not followed: that keeps the search finite there.
  std::vector<const model::LineNode*> crossed;
  // The source line of the sweep: its ends are the reference of the
  // distance limit.
  model::MapPoint sourceP1;
  model::MapPoint sourceP2;
  // The viewing sector's trace flag.
  bool trace = false;
  // Lines closed by active sight rules, per sector; empty between source lines.
  model::BlockedLines blocked;
  // The row of the viewing sector.
  reject::RowMarker marker;
  SearchOutput output;
  // Every sector's lines as the wall walk reads them; made by SweepSector
  // from the model when the sweep gave none.
  const LineTable* lines = nullptr;
  std::shared_ptr<const LineTable> ownLines;
  // The wall walk of each pair of portals met so far; made by SweepSector
  // from `lines` and the mends.
  std::shared_ptr<WallPrograms> programs;
  // What the sweep knows for pruning, or null: then every path is searched.
  SweepKnowledge* knowledge = nullptr;
  // Whether the search of the current viewing sector leaves alone the paths
  // that cannot add to its row (never while a trace is shown).
  bool prune = false;
  // The sectors a path may still add: the row's rejected bits, or, while
  // reach sets are in use, `unreached`.
  const std::uint64_t* open = nullptr;
  // The sectors the current viewing sector's sweep has not reached yet.
  std::vector<std::uint64_t> unreached;
  // Per sector, the portal AnyBoxReaches tries first (see there).
  std::vector<std::int32_t> boxHints;
  // Set when a length, door or distance limit or a closed line stopped a
  // path of the current viewing sector (its reach set is then incomplete).
  bool cut = false;
  // Set by the sweep when a worker thread is to give up at once (the run is
  // ending); null in the single-threaded sweep, which polls the keyboard.
  const std::atomic<bool>* stop = nullptr;
  // reach[L]: the sectors that every portal and swept sector on the current
  // path up to the sector at path length L might see (grown on demand).
  std::vector<std::uint64_t> reach;
};

}  // namespace zyk::sight
