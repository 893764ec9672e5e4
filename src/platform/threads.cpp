// Worker threads on POSIX threads, whose stack size std::thread cannot set.
#include "platform/threads.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/files.h"

namespace zyk::platform {

// The whole value must be a decimal number of at least 1: "8" gives 8, "200" gives 64, while "8x"
// or "0" fall back to the core count, itself capped at 64 and 1 when unknown.
int ConfiguredThreads() {
  const std::string value = GetEnv("ZYK_THREADS");
  if (!value.empty()) {
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (end != value.c_str() && *end == '\0' && n >= 1) return static_cast<int>(std::min(n, 64L));
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min(cores, 64u));
}

void* ThreadGroup::RunJob(void* thread) {
  static_cast<Thread*>(thread)->job();
  return nullptr;
}

bool ThreadGroup::Start(std::function<void()> job, std::size_t stackBytes) {
  auto thread = std::make_unique<Thread>();
  thread->job = std::move(job);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stackBytes);
  const int error = pthread_create(&thread->handle, &attr, &ThreadGroup::RunJob, thread.get());
  pthread_attr_destroy(&attr);
  // Only a started thread is kept in threads_; for a refused one, the Thread and its job are freed
  // when thread goes out of scope.
  if (error != 0) return false;
  threads_.push_back(std::move(thread));
  return true;
}

void ThreadGroup::JoinAll() {
  for (const auto& thread : threads_) pthread_join(thread->handle, nullptr);
  threads_.clear();
}

void RunTogether(int count, const std::function<void(int)>& job, std::size_t stackBytes) {
  ThreadGroup group;
  std::vector<int> here;
  // The lambdas hold job by reference, which stays valid because JoinAll runs before return;
  // indexes whose thread was refused run here after job(0), so each index runs exactly once.
  for (int i = 1; i < count; ++i) {
    if (!group.Start([&job, i] { job(i); }, stackBytes)) here.push_back(i);
  }
  job(0);
  for (int i : here) job(i);
  group.JoinAll();
}

}  // namespace zyk::platform
