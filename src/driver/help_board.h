// The sweeps of a batch of levels that idle threads may help with.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "sight/shared_sweep.h"

namespace zyk::driver {

// Where the threads of a batch meet: a level's thread posts its sweep, a
// thread with no level left to take helps a posted sweep that still has
// rows, and the level's thread takes its sweep down again once no helper
// holds it any more. Thread-safe.
class HelpBoard {
 public:
  // Posts `sweep` (which must stay alive until Withdraw returns).
  void Post(sight::SharedSweep& sweep);
  // Takes `sweep` off the board and waits until no helper holds it.
  void Withdraw(sight::SharedSweep& sweep);
  // A posted sweep with rows left, now held by the caller until Release;
  // null when there is none.
  sight::SharedSweep* Hold();
  void Release(sight::SharedSweep& sweep);
  // Waits until the board changes or `timeout` passes.
  void AwaitChange(std::chrono::milliseconds timeout);
  // Wakes every thread waiting in AwaitChange (a level finished).
  void Notify();

 private:
  struct Entry {
    sight::SharedSweep* sweep;
    int holders;
  };
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
  std::size_t changes_ = 0;
};

}  // namespace zyk::driver
