// The sweep over all sectors on the calling thread, or handed to the parallel sweep.
#include "sight/sweep.h"

#include <cstdio>

#include "sight/parallel_sweep.h"
#include "sight/search.h"
#include "sight/search_state.h"
#include "sight/sweep_knowledge.h"

namespace zyk::sight {

namespace {

// Sweeps every row on the calling thread in sector order, with one SearchState reused for all of
// them.
void SweepHere(const SweepShared& shared, model::RejectMatrix& matrix, SweepObserver& observer,
               const StopFlag& stop) {
  SearchState state(shared, observer, stop);
  for (std::int32_t s = 0; s < shared.sectors.Count() && !stop.Requested(); ++s) {
    state.marker.Begin(matrix, s);
    SweepSector(state, s);
    // Checked again after the search, so a row cut short by stop is neither committed nor
    // reported, and the matrix only ever gets whole rows.
    if (stop.Requested()) break;
    state.marker.Commit(matrix);
    // The observer hears of a row only once it is in the matrix.
    observer.RowWritten(s, state.marker.Reported());
  }
#ifdef ZYK_POISON_NODES
  std::fprintf(stderr,
               "poison build: at most %zu view nodes held; quarantine emptied early %zu times\n",
               state.chains.pool().Capacity(), state.chains.pool().QuarantineFlushes());
#endif
}

}  // namespace

void RunSweep(const SweepSetup& setup, model::RejectMatrix& matrix, SweepObserver& observer,
              const StopFlag& stop) {
  // Several threads, or a run that is not live, go to the parallel sweep unless there is only one
  // sector. For example, threads 1 with live false and 5 sectors goes parallel, while threads 4
  // with 1 sector stays here.
  if ((setup.threads > 1 || !setup.live) && setup.sectors.Count() > 1) {
    RunParallelSweep(setup, matrix, observer, stop);
    return;
  }
  std::optional<SweepKnowledge> knowledge;
  // Here the knowledge is built on this one thread, and knowledgeBytes 0 sweeps with no knowledge
  // at all.
  if (setup.knowledgeBytes > 0) {
    knowledge.emplace(setup.sectors, setup.knowledgeBytes, 1, KnowledgeUseOf(setup));
  }
  const LineTable lines(setup.sectors, setup.maxFronts, setup.lineBlocks);
  const SweepShared shared{setup.sectors,
                           lines,
                           setup.limits,
                           setup.programs,
                           knowledge ? &*knowledge : nullptr,
                           setup.reportFrom,
                           setup.evidence};
  SweepHere(shared, matrix, observer, stop);
}

}  // namespace zyk::sight
