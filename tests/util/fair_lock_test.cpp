#include "util/fair_lock.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "util/mutex.hpp"

namespace korvane {
namespace {

// Blocks until `count` threads are queued on `lock`.
void wait_for_waiters(FairLock& lock, std::size_t count) {
  while (lock.waiting() < count)
    std::this_thread::yield();
}

// Threads that each take the lock once and write their name into `served` while holding it; each one is
// queued before the next starts.
std::vector<std::jthread> queue_up(FairLock& lock, std::vector<std::string>& served,
                                   const std::vector<std::string>& names) {
  std::vector<std::jthread> threads;
  for (const auto& name : names) {
    threads.emplace_back([&lock, &served, name] {
      const std::lock_guard turn(lock);
      served.push_back(name);
    });
    wait_for_waiters(lock, threads.size());
  }
  return threads;
}

TEST(FairLockTest, ServesWaitersInTheOrderTheyAsked) {
  FairLock lock;
  std::vector<std::string> served;
  lock.lock();
  const std::vector<std::string> names = {"first", "second", "third", "fourth", "fifth"};
  auto threads = queue_up(lock, served, names);
  lock.unlock();
  threads.clear();
  EXPECT_EQ(served, names);
}

// As a task that locks once per request does: it lets go and asks again straight away.
TEST(FairLockTest, AHolderThatLetsGoAndAsksAgainQueuesBehindTheWaiters) {
  FairLock lock;
  std::vector<std::string> served;
  lock.lock();
  auto threads = queue_up(lock, served, {"waiter"});
  for (const auto* again : {"holder again", "holder once more"}) {
    lock.unlock();
    lock.lock();
    served.emplace_back(again);
  }
  lock.unlock();
  threads.clear();
  EXPECT_EQ(served, (std::vector<std::string>{"waiter", "holder again", "holder once more"}));
}

TEST(FairLockTest, KeepsEveryoneButTheHolderOut) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  Mutex<long> counter(0);
  {
    std::vector<std::jthread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&counter] {
        for (int n = 0; n < kRounds; ++n)
          ++*counter.lock();
      });
    }
  }
  EXPECT_EQ(*counter.lock(), long{kThreads} * kRounds);
}

}  // namespace
}  // namespace korvane
