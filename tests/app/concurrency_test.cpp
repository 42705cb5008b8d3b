#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <vector>

#include "backend.hpp"
#include "platform/runtime.hpp"

namespace korvane {
namespace {

using testing::Backend;
using testing::Json;

TEST(Concurrency, ATaskThatBlocksDoesNotHoldBackTheNextOne) {
  auto release = std::make_shared<std::promise<void>>();
  auto slow_done = std::make_shared<std::promise<void>>();
  platform::spawn([release, slow_done] {
    release->get_future().wait();
    slow_done->set_value();
  });
  auto fast = std::make_shared<std::promise<void>>();
  platform::spawn([fast] { fast->set_value(); });
  EXPECT_EQ(fast->get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  auto slow = slow_done->get_future();
  EXPECT_EQ(slow.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  release->set_value();
  EXPECT_EQ(slow.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(Concurrency, TenTasksBlockedAtOnceAllRun) {
  constexpr int kTasks = 10;
  auto gate = std::make_shared<std::promise<void>>();
  auto opened = gate->get_future().share();
  std::vector<std::future<void>> finished;
  for (int i = 0; i < kTasks; ++i) {
    auto done = std::make_shared<std::promise<void>>();
    finished.push_back(done->get_future());
    platform::spawn([opened, done] {
      opened.wait();
      done->set_value();
    });
  }
  gate->set_value();
  for (auto& f : finished) EXPECT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(Concurrency, TenCommandsInFlightAllAnswerWithTheirOwnResult) {
  Backend backend;
  std::vector<std::shared_ptr<Backend::Pending>> pending;
  for (int i = 0; i < 10; ++i) {
    pending.push_back(backend.send("get_log_data", {{"sessionId", "s"}, {"limit", i == 5 ? Json(-1) : Json(i)}}));
  }
  for (int i = 0; i < 10; ++i) {
    auto result = pending[i]->wait();
    ASSERT_FALSE(result.ok());
    bool argument_error = result.error().find("invalid args `limit`") == 0;
    EXPECT_EQ(argument_error, i == 5) << i << ": " << result.error();
  }
}

}  // namespace
}  // namespace korvane
