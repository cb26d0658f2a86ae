// RunOnThreads: work(k) for k in 0 .. count - 1, k = 0 on the calling thread and each other on a
// thread of its own; a thread that cannot be started leaves its part to the calling thread.
// RunPartsOnThreads: work(k) for k in 0 .. parts - 1 on up to threads threads, the calling one
// among them, each taking the next part not yet taken, so that a thread the machine slows takes
// fewer parts instead of holding the others up.
//
// Either returns once every thread has ended. Where work throws, the first exception thrown is
// thrown again on the calling thread then, and any later one is dropped: RunOnThreads still makes
// every other call of work, RunPartsOnThreads lets the parts under way end and starts no other.
#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

template <class Work>
void RunOnThreads(int count, const Work& work) {
  std::mutex lock;
  std::exception_ptr first;
  const auto run = [&](int k) {
    try {
      work(k);
    } catch (...) {
      const std::lock_guard<std::mutex> guard(lock);
      if (!first) first = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(count > 1 ? count - 1 : 0));
  int started = 1;
  try {
    for (; started < count; ++started) threads.emplace_back(run, started);
  } catch (const std::system_error&) {
  }
  run(0);
  for (int k = started; k < count; ++k) run(k);
  for (std::thread& thread : threads) thread.join();
  if (first) std::rethrow_exception(first);
}

template <class Work>
void RunPartsOnThreads(int parts, int threads, const Work& work) {
  std::atomic<int> next{0};
  RunOnThreads(std::max(1, std::min(parts, threads)), [&](int) {
    for (int k = next.fetch_add(1, std::memory_order_relaxed); k < parts;
         k = next.fetch_add(1, std::memory_order_relaxed)) {
      try {
        work(k);
      } catch (...) {
        next.store(parts, std::memory_order_relaxed);
        throw;
      }
    }
  });
}
