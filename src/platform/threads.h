// Worker threads with stacks of a chosen size, and the thread count a run may use.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace zyk::platform {

// The threads the user allows: ZYK_THREADS when it holds a number from 1 up
// (at most 64 are used), else the machine's cores.
int ConfiguredThreads();

// A group of threads, each running one job; the destructor waits for all.
// Stacks are as large as asked because the sight search recurses once per
// sector on a path.
class ThreadGroup {
 public:
  ThreadGroup() = default;
  ~ThreadGroup() { JoinAll(); }
  ThreadGroup(const ThreadGroup&) = delete;
  ThreadGroup& operator=(const ThreadGroup&) = delete;

  // Starts a thread running `job` with a stack of `stackBytes`; false when
  // the system refuses a new thread (the job then does not run).
  bool Start(std::function<void()> job, std::size_t stackBytes);
  // Waits until every started thread has ended.
  void JoinAll();
  std::size_t Size() const { return threads_.size(); }

 private:
  struct Thread {
    pthread_t handle{};
    std::function<void()> job;
  };
  static void* RunJob(void* thread);
  std::vector<std::unique_ptr<Thread>> threads_;
};

// Runs job(0), ..., job(count - 1) at once, job(0) on the calling thread
// and the others on threads of their own (or on the calling thread too when
// no thread can be made), and returns when all have ended.
void RunTogether(int count, const std::function<void(int)>& job, std::size_t stackBytes);

}  // namespace zyk::platform
