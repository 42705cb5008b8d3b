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
    bool has_idle_worker = false;
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
      queued_.store(queue_.size(), std::memory_order_release);
      // Every queued task needs a worker of its own: use an idle one while there are enough, else add one.
      has_idle_worker = idle_ >= queue_.size();
    }
    if (has_idle_worker) {
      wake_.notify_one();
    } else {
      std::thread([this] { work(); }).detach();
    }
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      // A command often follows the last one closely: look for it briefly before going to sleep, which saves
      // the wake-up on the way in.
      lock.unlock();
      const auto spin_until = std::chrono::steady_clock::now() + kSpinTime;
      while (queued_.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < spin_until) {
        std::this_thread::yield();
      }
      lock.lock();
      bool has_work = wake_.wait_for(lock, kIdleLifetime, [this] { return !queue_.empty(); });
      --idle_;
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
  std::size_t idle_ = 0;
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
