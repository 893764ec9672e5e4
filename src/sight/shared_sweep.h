// The rows of one level's sweep, shared out to whichever threads help with them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/stop_flag.h"
#include "model/reject_matrix.h"
#include "sight/event_recorder.h"
#include "sight/line_table.h"
#include "sight/program_store.h"
#include "sight/search_state.h"
#include "sight/sweep.h"
#include "sight/sweep_knowledge.h"
#include "sight/sweep_observer.h"

namespace zyk::sight {

// One level's sweep whose rows any number of threads may take, one at a
// time, in the order of RowOrder. Each finished row waits in its slot
// until the owner writes the rows into the matrix in sector order, so the
// matrix and the observer get exactly what the single-threaded sweep gives
// them whatever the threads did. Rows start from the matrix as it was
// before the sweep (pairs that option files cleared stay clear).
class SharedSweep {
 public:
  // `recordEvents`: keep what each row's search told its observer, to be
  // replayed (a live console needs it; a batch of levels does not).
  SharedSweep(const SweepSetup& setup, const model::RejectMatrix& start, bool recordEvents);

  // Sweeps rows until none is left to take or `stop` (or the sweep's own
  // halt) is set. Safe on any number of threads at once; an error (out of
  // memory) halts the sweep and is thrown again by AwaitRow or AwaitAll.
  void Help(const StopFlag& stop);
  // True while some row has not been taken yet.
  bool RowsLeft() const;
  // Halts the sweep: helpers stop at their next stop point, and rows they
  // had not finished are never handed in.
  void Halt();
  bool Halted() const { return halt_.Requested(); }

  // Waits at most `wait` for the row of `s`; true when it is finished, false
  // when it is not yet or the sweep was halted. Throws a helper's error.
  bool AwaitRow(std::int32_t s, std::chrono::milliseconds wait);
  // Writes the finished row of `s` into `matrix`, replays its events to
  // `observer` (when recorded) and tells it RowWritten.
  void CommitRow(std::int32_t s, model::RejectMatrix& matrix, SweepObserver& observer);
  // Commits every row in sector order as it is finished; false when the
  // sweep was halted first (it halts once `stop` is set). Throws a helper's
  // error.
  bool AwaitAndCommitAll(model::RejectMatrix& matrix, SweepObserver& observer,
                         const StopFlag& stop);

  std::int32_t SectorCount() const { return setup_.sectors.Count(); }

 private:
  struct Row {
    std::vector<std::uint64_t> rejected;
    std::vector<std::int32_t> reported;
    EventRecorder events;
  };
  void Hand(std::int32_t s, const RowMarker& marker, EventRecorder events);
  void Fail(std::exception_ptr failure);

  const SweepSetup& setup_;
  const model::RejectMatrix snapshot_;
  std::optional<SweepKnowledge> knowledge_;
  const LineTable lines_;
  ProgramStore programs_;
  const SweepShared shared_;
  const bool recordEvents_;
  StopFlag halt_;
  // The rows in the order they are taken, and how many have been taken.
  const std::vector<std::int32_t> order_;
  std::atomic<std::int32_t> next_{0};
  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::vector<std::unique_ptr<Row>> rows_;
  std::exception_ptr failure_;
};

}  // namespace zyk::sight
