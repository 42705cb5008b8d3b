#pragma once

#include <mutex>
#include <utility>

#include "util/fair_lock.hpp"

namespace korvane {

// A value that is reachable only while its lock is held. The lock is granted in the order it was asked for.
template <typename T>
class Mutex {
 public:
  class Guard {
   public:
    explicit Guard(Mutex& owner) : lock_(owner.mutex_), value_(owner.value_) {}
    T& operator*() { return value_; }
    T* operator->() { return &value_; }

   private:
    std::unique_lock<FairLock> lock_;
    T& value_;
  };

  Mutex() = default;
  explicit Mutex(T value) : value_(std::move(value)) {}
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  Guard lock() { return Guard(*this); }

 private:
  FairLock mutex_;
  T value_;
};

}  // namespace korvane
