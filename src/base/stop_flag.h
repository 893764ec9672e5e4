// The request to end a run early, set by whoever watches the keys and read by the search.
#pragma once

#include <atomic>

namespace zyk {

// Set once (Ctrl-C, a closed map window, a failed report file) and never
// cleared. The search looks at it at the points where it reports to its
// observer and then returns without finishing its row; sweeping threads read
// it while the main thread sets it.
class StopFlag {
 public:
  void Request() { requested_.store(true, std::memory_order_relaxed); }
  bool Requested() const { return requested_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> requested_{false};
};

}  // namespace zyk
