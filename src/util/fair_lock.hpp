#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace korvane {

// A lock granted in the order it was asked for. A bare mutex lets the thread that unlocks take it again at
// once, so a task that locks per request keeps a waiter out for many requests; here unlock hands the lock to
// the longest waiter, and whoever asks again queues behind it. Each waiter sleeps on its own condition
// variable, so a hand-over wakes exactly the one thread whose turn it is.
class FairLock {
 public:
  FairLock() = default;
  FairLock(const FairLock&) = delete;
  FairLock& operator=(const FairLock&) = delete;

  void lock() {
    std::unique_lock state(state_);
    if (!held_) {
      held_ = true;
      return;
    }
    Waiter self;
    (last_ != nullptr ? last_->behind : first_) = &self;
    last_ = &self;
    ++waiting_;
    self.turn.wait(state, [&self] { return self.granted; });
  }

  void unlock() {
    const std::lock_guard state(state_);
    Waiter* next = first_;
    if (next == nullptr) {
      held_ = false;
      return;
    }
    first_ = next->behind;
    if (first_ == nullptr) last_ = nullptr;
    --waiting_;
    next->granted = true;
    // While state_ is still held: the waiter lives on its own stack and cannot leave wait() before then.
    next->turn.notify_one();
  }

  // Threads queued for their turn, not counting the holder.
  std::size_t waiting() const {
    const std::lock_guard state(state_);
    return waiting_;
  }

 private:
  struct Waiter {
    std::condition_variable turn;
    bool granted = false;
    Waiter* behind = nullptr;
  };

  mutable std::mutex state_;
  bool held_ = false;  // stays set while the lock passes from one holder to the next
  Waiter* first_ = nullptr;
  Waiter* last_ = nullptr;
  std::size_t waiting_ = 0;
};

}  // namespace korvane
