// The sweep: every sector searched from each of its portals, on one thread or several.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/stop_flag.h"
#include "model/reject_matrix.h"
#include "model/sector_table.h"
#include "sight/line_table.h"
#include "sight/search_limits.h"
#include "sight/sight_evidence.h"
#include "sight/sweep_knowledge.h"
#include "sight/sweep_observer.h"
#include "sight/wall_program.h"

namespace zyk::sight {

// How a sweep runs; everything but the sectors has the value of a run by default.
struct SweepSetup {
  explicit SweepSetup(const model::SectorTable& sweptSectors) : sectors(sweptSectors) {}

  // The model, compacted (its lists must not change while the sweep runs).
  const model::SectorTable& sectors;
  SearchLimits limits;
  // Pairs first marked at a path length of at least this are reported to
  // the observer (RowWritten); none: nothing is reported.
  std::optional<int> reportFrom;
  // Sweeping threads; with 1 and `live`, the rows are swept on the calling
  // thread in sector order, the only sweep that asks the observer for
  // traces and tells it every step as it happens.
  int threads = 1;
  // The observer shows the search as it goes (the live map, traces). Without
  // it a single thread takes the rows in the spread order of the threads
  // (RowOrder) and the observer gets them in sector order afterwards.
  bool live = true;
  // Leave alone the paths that cannot add to a row, with might-see sets
  // and reach sets of at most this many bytes each (0: search every path).
  std::size_t knowledgeBytes = std::size_t{16} << 20;
  // How much of the wall walks the sweep keeps, and how many portals the
  // line table lists after all portals (tests make them small).
  WallPrograms::Limits programs;
  std::size_t maxFronts = LineTable::kMaxFronts;
  // The first sightings to tell the observer about (EvidenceFound), or none.
  const EvidenceRequest* evidence = nullptr;
  // The model holds every line of the level as it is (no sector merged, no
  // wall dropped: a -PERFECT run), so that the straight lines of sight the
  // search finds may mark every pair of sectors on them at once.
  bool sightLines = false;
  // Keep the lines and portal lists in blocks that the search may step past
  // at once (tests compare with a search that looks at every one).
  bool lineBlocks = true;
};

// What the sweep's knowledge keeps for pruning, by `setup`.
inline KnowledgeUse KnowledgeUseOf(const SweepSetup& setup) {
  return {.reachSets = !setup.reportFrom.has_value(), .sightLines = setup.sightLines};
}

// Marks in `matrix` every pair that a line of sight joins, for sectors 0 to
// n-1 that stand for themselves, telling `observer` what it does. Rows
// reach the matrix and the observer in sector order whatever the thread
// count, so both get the same in the same order either way. Returns early,
// with the rows done so far written, once `stop` is set.
void RunSweep(const SweepSetup& setup, model::RejectMatrix& matrix, SweepObserver& observer,
              const StopFlag& stop);

}  // namespace zyk::sight
