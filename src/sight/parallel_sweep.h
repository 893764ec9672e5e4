// The sweep on several threads, with the same output as the single-threaded one.
#pragma once

#include "base/stop_flag.h"
#include "model/reject_matrix.h"
#include "sight/search_state.h"
#include "sight/sweep_observer.h"

namespace zyk::sight {

// Sweeps every sector on `threads` worker threads, each with its own search
// state, while this thread hands their rows to the matrix and replays what
// they did to `observer`, in sector order, exactly as the single-threaded
// sweep would have told it. While it waits it calls observer.Waiting(); once
// `stop` is set the workers give up and it returns. An error in a worker
// ends the workers and is thrown here.
void RunParallelSweep(const SweepShared& shared, model::RejectMatrix& matrix,
                      SweepObserver& observer, const StopFlag& stop, int threads);

}  // namespace zyk::sight
