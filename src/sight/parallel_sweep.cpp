// Worker threads that sweep sectors, and the in-order commit of their rows.
#include "sight/parallel_sweep.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "reject/row_marker.h"
#include "sight/search.h"
#include "sight/search_state.h"

namespace zyk::sight {

namespace {

// Stack of a worker thread: the search recurses once per sector on a path.
constexpr std::size_t kWorkerStack = std::size_t{256} << 20;

// One swept sector on its way from a worker to the committing thread.
struct SweptRow {
  std::vector<std::uint64_t> rejected;
  std::vector<std::int32_t> reported;
  std::string console;
};

class ParallelSweep {
 public:
  ParallelSweep(SweepContext& context, SweepKnowledge& knowledge, const LineTable& lines)
      : context_(context),
        knowledge_(knowledge),
        lines_(lines),
        limits_(LimitsOf(context.settings)),
        snapshot_(context.matrix),
        rows_(static_cast<std::size_t>(context.sectors.Count())) {}

  ~ParallelSweep() { StopAndJoin(); }

  void Run(int threads) {
    for (int i = 0; i < threads; ++i) {
      pthread_attr_t attr;
      pthread_attr_init(&attr);
      pthread_attr_setstacksize(&attr, kWorkerStack);
      pthread_t thread;
      const int error = pthread_create(&thread, &attr, &ParallelSweep::Start, this);
      pthread_attr_destroy(&attr);
      if (error != 0) break;  // the threads that did start do the work
      workers_.push_back(thread);
    }
    if (workers_.empty()) {
      // No thread could be made: sweep here, the map not shown.
      Work();
    }
    Commit();
    StopAndJoin();
  }

 private:
  static void* Start(void* self) {
    static_cast<ParallelSweep*>(self)->Work();
    return nullptr;
  }

  // A worker: takes the next sector until none is left or the run ends.
  void Work() {
    try {
      SearchState state(context_.sectors, limits_, context_.reportDistance);
      state.knowledge = &knowledge_;
      state.lines = &lines_;
      state.stop = &stop_;
      std::string text;
      platform::Console console(&text);
      state.output.console = &console;
      const std::int32_t n = context_.sectors.Count();
      for (;;) {
        if (stop_.load(std::memory_order_relaxed) || platform::g_stopRequested != 0) return;
        const std::int32_t s = next_.fetch_add(1, std::memory_order_relaxed);
        if (s >= n) return;
        state.marker.Begin(snapshot_, s);
        text.clear();
        SweepSector(state, s);
        auto row = std::make_unique<SweptRow>();
        const std::uint64_t* words = state.marker.RejectedWords();
        row->rejected.assign(words, words + (static_cast<std::size_t>(n) + 63) / 64);
        row->reported = state.marker.Reported();
        row->console = std::move(text);
        text = std::string();
        {
          std::lock_guard<std::mutex> lock(mutex_);
          rows_[static_cast<std::size_t>(s)] = std::move(row);
        }
        ready_.notify_one();
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      stop_.store(true);
      ready_.notify_one();
    }
  }

  // This thread: every row in sector order, polling for Ctrl-C meanwhile.
  void Commit() {
    const std::int32_t n = context_.sectors.Count();
    for (std::int32_t s = 0; s < n; ++s) {
      std::unique_ptr<SweptRow> row;
      for (;;) {
        {
          std::unique_lock<std::mutex> lock(mutex_);
          ready_.wait_for(lock, std::chrono::milliseconds(20), [&] {
            return rows_[static_cast<std::size_t>(s)] != nullptr || failure_ != nullptr;
          });
          if (failure_) {
            std::exception_ptr failure = failure_;
            lock.unlock();
            StopAndJoin();
            std::rethrow_exception(failure);
          }
          row = std::move(rows_[static_cast<std::size_t>(s)]);
        }
        if (row) break;
        context_.keyboard.CheckForStop();
      }
      context_.console.Write(row->console);
      reject::RowMarker::CommitRow(context_.matrix, context_.report, s, row->rejected.data(),
                                   row->reported);
    }
  }

  void StopAndJoin() {
    stop_.store(true);
    for (pthread_t thread : workers_) pthread_join(thread, nullptr);
    workers_.clear();
  }

  SweepContext& context_;
  SweepKnowledge& knowledge_;
  const LineTable& lines_;
  const SearchLimits limits_;
  // The matrix as the sweep found it: rows start from it, since the
  // committing thread changes the matrix (bytes shared by two rows too).
  const reject::RejectMatrix snapshot_;
  std::vector<std::unique_ptr<SweptRow>> rows_;
  std::vector<pthread_t> workers_;
  std::atomic<std::int32_t> next_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable ready_;
  std::exception_ptr failure_;
};

}  // namespace

void RunParallelSweep(SweepContext& context, SweepKnowledge& knowledge, const LineTable& lines,
                      int threads) {
  ParallelSweep sweep(context, knowledge, lines);
  sweep.Run(threads);
}

}  // namespace zyk::sight
