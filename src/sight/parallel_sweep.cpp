// Worker threads that sweep sectors, and the in-order commit of their rows.
#include "sight/parallel_sweep.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "base/sector_set.h"
#include "platform/threads.h"
#include "sight/event_recorder.h"
#include "sight/search.h"

namespace zyk::sight {

namespace {

// Stack of a worker thread: the search recurses once per sector on a path.
constexpr std::size_t kWorkerStack = std::size_t{256} << 20;
// How long the committing thread waits for a row before it calls Waiting().
constexpr auto kWaitSlice = std::chrono::milliseconds(20);

// One swept sector on its way from a worker to the committing thread.
struct SweptRow {
  std::vector<std::uint64_t> rejected;
  std::vector<std::int32_t> reported;
  EventRecorder events;
};

class ParallelSweep {
 public:
  ParallelSweep(const SweepShared& shared, model::RejectMatrix& matrix, SweepObserver& observer,
                const StopFlag& stop)
      : shared_(shared),
        matrix_(matrix),
        observer_(observer),
        stop_(stop),
        snapshot_(matrix),
        rows_(static_cast<std::size_t>(shared.sectors.Count())) {}

  ~ParallelSweep() { StopAndJoin(); }

  void Run(int threads) {
    for (int i = 0; i < threads; ++i) {
      if (!workers_.Start([this] { Work(); }, kWorkerStack)) break;
    }
    // No thread could be made: sweep here.
    if (workers_.Size() == 0) Work();
    Commit();
    StopAndJoin();
  }

 private:
  // A worker: takes the next sector until none is left or the sweep ends.
  void Work() {
    try {
      EventRecorder recorder;
      SearchState state(shared_, recorder, halt_);
      const std::int32_t n = shared_.sectors.Count();
      for (;;) {
        if (halt_.Requested()) return;
        const std::int32_t s = next_.fetch_add(1, std::memory_order_relaxed);
        if (s >= n) return;
        state.marker.Begin(snapshot_, s);
        SweepSector(state, s);
        Hand(s, state.marker, recorder.Take());
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      halt_.Request();
      ready_.notify_one();
    }
  }

  void Hand(std::int32_t s, const RowMarker& marker, EventRecorder events) {
    auto row = std::make_unique<SweptRow>();
    const std::uint64_t* words = marker.RejectedWords();
    row->rejected.assign(words, words + sector_bits::WordsFor(shared_.sectors.Count()));
    row->reported = marker.Reported();
    row->events = std::move(events);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      rows_[static_cast<std::size_t>(s)] = std::move(row);
    }
    ready_.notify_one();
  }

  // The row of `s` once a worker has handed it, or null when the sweep is
  // to end; calls Waiting() meanwhile. Throws a worker's error.
  std::unique_ptr<SweptRow> AwaitRow(std::int32_t s) {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait_for(lock, kWaitSlice, [&] {
          return rows_[static_cast<std::size_t>(s)] != nullptr || failure_ != nullptr;
        });
        if (failure_) {
          const std::exception_ptr failure = failure_;
          lock.unlock();
          StopAndJoin();
          std::rethrow_exception(failure);
        }
        if (rows_[static_cast<std::size_t>(s)]) return std::move(rows_[static_cast<std::size_t>(s)]);
      }
      observer_.Waiting();
      if (stop_.Requested()) return nullptr;
    }
  }

  // This thread: every row in sector order.
  void Commit() {
    for (std::int32_t s = 0; s < shared_.sectors.Count(); ++s) {
      const std::unique_ptr<SweptRow> row = AwaitRow(s);
      if (row == nullptr) return;
      row->events.Replay(observer_);
      if (stop_.Requested()) return;
      RowMarker::CommitRow(matrix_, s, row->rejected.data());
      observer_.RowWritten(s, row->reported);
    }
  }

  void StopAndJoin() {
    halt_.Request();
    workers_.JoinAll();
  }

  const SweepShared& shared_;
  model::RejectMatrix& matrix_;
  SweepObserver& observer_;
  const StopFlag& stop_;
  // Set when the workers are to give up: the run stops, a worker failed,
  // or the sweep is over.
  StopFlag halt_;
  // The matrix as the sweep found it: rows start from it, since the
  // committing thread changes the matrix (bytes shared by two rows too).
  const model::RejectMatrix snapshot_;
  std::vector<std::unique_ptr<SweptRow>> rows_;
  platform::ThreadGroup workers_;
  std::atomic<std::int32_t> next_{0};
  std::mutex mutex_;
  std::condition_variable ready_;
  std::exception_ptr failure_;
};

}  // namespace

void RunParallelSweep(const SweepShared& shared, model::RejectMatrix& matrix,
                      SweepObserver& observer, const StopFlag& stop, int threads) {
  ParallelSweep sweep(shared, matrix, observer, stop);
  sweep.Run(threads);
}

}  // namespace zyk::sight
