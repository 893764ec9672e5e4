// The sweep on several threads, with the same output as the single-threaded one.
#pragma once

#include "sight/line_table.h"
#include "sight/sweep.h"
#include "sight/sweep_knowledge.h"

namespace zyk::sight {

// Sweeps every sector on `threads` worker threads (each with its own
// search state, the map not shown) while this thread hands their rows to
// the matrix and the report, and their console text to the console, in
// sector order, exactly as the single-threaded sweep writes them. This
// thread polls the keyboard for Ctrl-C while it waits; a stop (or an error
// in a worker) ends the workers before it propagates. Worker threads get
// large stacks because the search recurses.
void RunParallelSweep(SweepContext& context, SweepKnowledge& knowledge, const LineTable& lines,
                      int threads);

}  // namespace zyk::sight
