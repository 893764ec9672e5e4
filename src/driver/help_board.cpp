// Posting, holding and withdrawing the sweeps of a batch.
#include "driver/help_board.h"

#include <algorithm>

namespace zyk::driver {

// The lock is dropped before notify_all so that woken threads can take the mutex at once. A new
// entry starts with no holders, and the raised changes_ count lets a thread in AwaitChange see the
// post.
void HelpBoard::Post(sight::SharedSweep& sweep) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({&sweep, 0});
    ++changes_;
  }
  changed_.notify_all();
}

void HelpBoard::Withdraw(sight::SharedSweep& sweep) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto held = [&] {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.sweep == &sweep && e.holders > 0; });
  };
  // This blocks until no entry for this sweep has a holder. Release's notify_all is what wakes it,
  // and each wake-up tests the condition again.
  changed_.wait(lock, [&] { return !held(); });
  // Every entry for this sweep is erased, including duplicates from repeated posts. changes_ is
  // raised but no thread is notified here.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.sweep == &sweep; }),
                 entries_.end());
  ++changes_;
}

// Entries are searched in posting order, so the oldest sweep with rows left is handed out. Several
// helpers may hold the same sweep at once, and each one adds one to its holders.
sight::SharedSweep* HelpBoard::Hold() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Entry& e : entries_) {
    if (e.sweep->RowsLeft()) {
      ++e.holders;
      return e.sweep;
    }
  }
  return nullptr;
}

void HelpBoard::Release(sight::SharedSweep& sweep) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& e : entries_) {
      // Every entry for this sweep loses one holder; each call must follow a Hold that returned
      // this sweep.
      if (e.sweep == &sweep) --e.holders;
    }
    ++changes_;
  }
  changed_.notify_all();
}

void HelpBoard::AwaitChange(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // seen is read under the lock. A change made after this point counts as soon as the wait begins,
  // and a spurious wake-up without a change waits again. A timeout returns with no sign of which
  // case happened.
  const std::size_t seen = changes_;
  changed_.wait_for(lock, timeout, [&] { return changes_ != seen; });
}

void HelpBoard::Notify() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++changes_;
  }
  changed_.notify_all();
}

}  // namespace zyk::driver
