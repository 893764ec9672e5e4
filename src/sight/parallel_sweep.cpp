// Worker threads that sweep the rows of one level while this thread writes them back in order.
#include "sight/parallel_sweep.h"

#include <chrono>

#include "platform/threads.h"
#include "sight/shared_sweep.h"

namespace zyk::sight {

namespace {

// How long the committing thread waits for a row before it calls Waiting().
constexpr auto kWaitSlice = std::chrono::milliseconds(20);

// Writes the rows in sector order as they come; false when the run stopped.
bool CommitInOrder(SharedSweep& sweep, model::RejectMatrix& matrix, SweepObserver& observer,
                   const StopFlag& stop) {
  for (std::int32_t s = 0; s < sweep.SectorCount(); ++s) {
    while (!sweep.AwaitRow(s, kWaitSlice)) {
      observer.Waiting();
      if (stop.Requested() || sweep.Halted()) return false;
    }
    sweep.CommitRow(s, matrix, observer);
    if (stop.Requested()) return false;
  }
  return true;
}

}  // namespace

void RunParallelSweep(const SweepSetup& setup, model::RejectMatrix& matrix, SweepObserver& observer,
                      const StopFlag& stop) {
  SharedSweep sweep(setup, matrix, /*recordEvents=*/true);
  platform::ThreadGroup workers;
  for (int i = 0; i < setup.threads; ++i) {
    if (!workers.Start([&] { sweep.Help(stop); }, kSearchStack)) break;
  }
  // No thread could be made: sweep here.
  if (workers.Size() == 0) sweep.Help(stop);
  try {
    CommitInOrder(sweep, matrix, observer, stop);
  } catch (...) {
    sweep.Halt();
    throw;
  }
  sweep.Halt();
}

}  // namespace zyk::sight
