#include "platform/runtime.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace korvane::platform {
namespace {

// How long an idle worker waits for new work before it ends.
constexpr auto kIdleLifetime = std::chrono::seconds(30);
// How long a worker that has just finished looks for new work before it sleeps.
constexpr auto kSpinTime = std::chrono::microseconds(50);

class WorkerPool {
 public:
  void submit(std::function<void()> task) {
    enum class Needs { nothing, wake_up, new_worker } needs = Needs::nothing;
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
      queued_.store(queue_.size(), std::memory_order_release);
      // Every queued task needs a worker of its own. Spinning workers find theirs unasked: waking a sleeper
      // that one of them then beats to the task costs a needless wake-up. Past them wake a sleeper, past
      // those add a worker.
      if (queue_.size() > spinning_ + sleeping_) {
        needs = Needs::new_worker;
      } else if (queue_.size() > spinning_) {
        needs = Needs::wake_up;
      }
    }
    if (needs == Needs::wake_up) {
      wake_.notify_one();
    } else if (needs == Needs::new_worker) {
      std::thread([this] { work(); }).detach();
    }
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    while (true) {
      // A command often follows the last one closely: look for it briefly before going to sleep, which saves
      // the wake-up on the way in.
      ++spinning_;
      lock.unlock();
      const auto spin_until = std::chrono::steady_clock::now() + kSpinTime;
      while (queued_.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < spin_until) {
        std::this_thread::yield();
      }
      lock.lock();
      --spinning_;
      ++sleeping_;
      const bool has_work = wake_.wait_for(lock, kIdleLifetime, [this] { return !queue_.empty(); });
      --sleeping_;
      if (!has_work) return;
      auto task = std::move(queue_.front());
      queue_.pop_front();
      queued_.store(queue_.size(), std::memory_order_release);
      lock.unlock();
      task();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::atomic<std::size_t> queued_{0};
  std::size_t spinning_ = 0;  // looking for work before they sleep
  std::size_t sleeping_ = 0;  // waiting on wake_
};

WorkerPool& pool() {
  // Never destroyed: the process ends without joining running tasks.
  static auto* instance = new WorkerPool();
  return *instance;
}

}  // namespace

void spawn(std::function<void()> task) {
  pool().submit(std::move(task));
}

}  // namespace korvane::platform
