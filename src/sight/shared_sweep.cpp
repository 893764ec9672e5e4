// Handing out the rows of a sweep to helping threads and writing them back in sector order.
#include "sight/shared_sweep.h"

#include "base/sector_set.h"
#include "sight/row_order.h"
#include "sight/search.h"

namespace zyk::sight {

namespace {

// With no knowledge bytes there is no knowledge, so the states get null and search every path. The
// thread count passed on is at least 1.
std::optional<SweepKnowledge> KnowledgeFor(const SweepSetup& setup) {
  std::optional<SweepKnowledge> knowledge;
  if (setup.knowledgeBytes > 0) {
    knowledge.emplace(setup.sectors, setup.knowledgeBytes, setup.threads < 1 ? 1 : setup.threads,
                      KnowledgeUseOf(setup));
  }
  return knowledge;
}

}  // namespace

// shared_ takes the addresses of knowledge_, lines_ and programs_, so it depends on those members
// being built before it, in declaration order.
SharedSweep::SharedSweep(const SweepSetup& setup, const model::RejectMatrix& start,
                         bool recordEvents)
    : setup_(setup),
      snapshot_(start),
      knowledge_(KnowledgeFor(setup)),
      lines_(setup.sectors, setup.maxFronts, setup.lineBlocks),
      programs_(setup.sectors, lines_, setup.programs),
      shared_{setup.sectors,
              lines_,
              setup.limits,
              setup.programs,
              knowledge_ ? &*knowledge_ : nullptr,
              setup.reportFrom,
              setup.evidence,
              &programs_},
      recordEvents_(recordEvents),
      order_(RowOrder(setup.sectors.Count())),
      rows_(static_cast<std::size_t>(setup.sectors.Count())) {}

// Each helping thread keeps one SearchState for all its rows. That state stops on halt_, not on
// `stop`, so a halt from any thread or from the committer ends every search. Any exception goes to
// Fail, which keeps it and halts the other threads.
void SharedSweep::Help(const StopFlag& stop) {
  try {
    EventRecorder recorder(recordEvents_);
    SearchState state(shared_, recorder, halt_);
    for (;;) {
      if (stop.Requested()) Halt();
      if (halt_.Requested()) return;
      // A relaxed counter is enough because each index goes to exactly one thread. Indexes past
      // the sector count end the thread, and order_ maps an index to the sector swept.
      const std::int32_t taken = next_.fetch_add(1, std::memory_order_relaxed);
      if (taken >= SectorCount()) return;
      const std::int32_t s = order_[static_cast<std::size_t>(taken)];
      state.marker.Begin(snapshot_, s);
      SweepSector(state, s);
      if (halt_.Requested()) return;  // an unfinished row is never handed in
      Hand(s, state.marker, recorder.Take());
    }
  } catch (...) {
    Fail(std::current_exception());
  }
}

bool SharedSweep::RowsLeft() const {
  return !halt_.Requested() && next_.load(std::memory_order_relaxed) < SectorCount();
}

void SharedSweep::Hand(std::int32_t s, const RowMarker& marker, EventRecorder events) {
  auto row = std::make_unique<Row>();
  const std::uint64_t* words = marker.RejectedWords();
  // The rejected words are copied, because the marker is begun again for the thread's next row.
  row->rejected.assign(words, words + sector_bits::WordsFor(SectorCount()));
  row->reported = marker.Reported();
  row->events = std::move(events);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rows_[static_cast<std::size_t>(s)] = std::move(row);
  }
  // Wakes the committer, which may be waiting in AwaitRow for this row.
  finished_.notify_all();
}

void SharedSweep::Fail(std::exception_ptr failure) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the first failure is kept, and AwaitRow rethrows it.
    if (!failure_) failure_ = failure;
  }
  Halt();
}

void SharedSweep::Halt() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Requested under the mutex so that a waiter testing its predicate cannot miss the wake-up
    // that follows.
    halt_.Request();
  }
  finished_.notify_all();
}

bool SharedSweep::AwaitRow(std::int32_t s, std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait_for(lock, wait, [&] {
    return rows_[static_cast<std::size_t>(s)] != nullptr || failure_ != nullptr ||
           halt_.Requested();
  });
  // A failure wins over a row that is ready. A false return means a timeout or a halt with the row
  // not yet handed in.
  if (failure_) std::rethrow_exception(failure_);
  return rows_[static_cast<std::size_t>(s)] != nullptr;
}

void SharedSweep::CommitRow(std::int32_t s, model::RejectMatrix& matrix, SweepObserver& observer) {
  std::unique_ptr<Row> row;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Needs a row that AwaitRow found ready. Moving it out empties the slot and frees the row
    // after the commit.
    row = std::move(rows_[static_cast<std::size_t>(s)]);
  }
  // The recorded events are replayed before the row is written, so the observer sees them in the
  // order a single thread would give.
  row->events.Replay(observer);
  RowMarker::CommitRow(matrix, s, row->rejected.data());
  observer.RowWritten(s, row->reported);
}

bool SharedSweep::AwaitAndCommitAll(model::RejectMatrix& matrix, SweepObserver& observer,
                                    const StopFlag& stop) {
  for (std::int32_t s = 0; s < SectorCount(); ++s) {
    // Commits in sector order 0, 1, 2 and so on, whatever order the rows were searched in. Waiting
    // 20 ms at a time lets `stop` be noticed. When halted, the method returns false and rows from
    // s on stay uncommitted.
    while (!AwaitRow(s, std::chrono::milliseconds(20))) {
      if (stop.Requested()) Halt();
      if (Halted()) return false;
    }
    CommitRow(s, matrix, observer);
  }
  return true;
}

}  // namespace zyk::sight
