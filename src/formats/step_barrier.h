// A barrier for a fixed number of threads, built on a mutex and a condition variable.
//
// libstdc++'s std::barrier and std::atomic::wait are only as good as the platform's wait
// primitive: where there is no futex (Windows) GCC 12's fallback can miss a wake-up and
// leave both threads waiting for ever. The indexer crosses its barrier a few times per
// load, so the plain form costs nothing.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace morvane {

class StepBarrier {
 public:
  explicit StepBarrier(std::size_t threads) : threads_(threads) {}

  void arrive_and_wait() {
    std::unique_lock lock(mutex_);
    const std::size_t generation = generation_;
    if (++arrived_ == threads_) {
      arrived_ = 0;
      ++generation_;
      lock.unlock();
      all_arrived_.notify_all();
      return;
    }
    all_arrived_.wait(lock, [&] { return generation_ != generation; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable all_arrived_;
  const std::size_t threads_;
  std::size_t arrived_ = 0;
  std::size_t generation_ = 0;
};

}  // namespace morvane
