#include "platform/runtime.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace korvane::platform {
namespace {

// How long an idle worker waits for new work before it ends.
constexpr auto kIdleLifetime = std::chrono::seconds(30);

class WorkerPool {
 public:
  void submit(std::function<void()> task) {
    std::unique_lock lock(mutex_);
    queue_.push_back(std::move(task));
    // Every queued task needs a worker of its own: wake an idle one while there are enough, else add one.
    if (idle_ >= queue_.size()) {
      wake_.notify_one();
      return;
    }
    lock.unlock();
    std::thread([this] { work(); }).detach();
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      bool has_work = wake_.wait_for(lock, kIdleLifetime, [this] { return !queue_.empty(); });
      --idle_;
      if (!has_work) return;
      auto task = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      task();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::size_t idle_ = 0;
};

WorkerPool& pool() {
  // Never destroyed: the process ends without joining running tasks.
  static auto* instance = new WorkerPool();
  return *instance;
}

}  // namespace

void spawn(std::function<void()> task) { pool().submit(std::move(task)); }

}  // namespace korvane::platform
