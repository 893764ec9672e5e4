// The sweep on several threads, with the same output as the single-threaded one.
#pragma once

#include <cstddef>

#include "base/stop_flag.h"
#include "model/reject_matrix.h"
#include "sight/sweep.h"
#include "sight/sweep_observer.h"

namespace zyk::sight {

// Stack of a thread that searches: the search recurses once per sector on a path.
inline constexpr std::size_t kSearchStack = std::size_t{256} << 20;

// Sweeps every sector on setup.threads worker threads while this thread
// writes their rows to the matrix and replays what they did to `observer`,
// in sector order, exactly as the single-threaded sweep would have told it.
// While it waits it calls observer.Waiting(); once `stop` is set the
// workers give up and it returns. An error in a worker ends the workers and
// is thrown here.
void RunParallelSweep(const SweepSetup& setup, model::RejectMatrix& matrix, SweepObserver& observer,
                      const StopFlag& stop);

}  // namespace zyk::sight
