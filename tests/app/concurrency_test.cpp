/*
 * Checks that tasks given to platform::spawn, and commands sent through the test Backend, run side
 * by side without holding up or mixing with one another. In the spawn tests promises act as gates
 * that keep tasks blocked, and the test waits on futures for a bounded time, so a task that never
 * runs fails an expectation and does not hang the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "backend.hpp"
#include "platform/runtime.hpp"

namespace korvane {
namespace {

using testing::Backend;
using testing::Json;

TEST(Concurrency, ATaskThatBlocksDoesNotHoldBackTheNextOne) {
  // Shared with the task, which may still be running when the test returns after a failed
  // expectation.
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
  // A zero wait only asks for the state: the first task must still be blocked, or the fast one has
  // proved nothing.
  EXPECT_EQ(slow.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  release->set_value();
  EXPECT_EQ(slow.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(Concurrency, TenTasksBlockedAtOnceAllRun) {
  constexpr int kTasks = 10;
  auto gate = std::make_shared<std::promise<void>>();
  // A shared future lets all the tasks wait on the one gate.
  auto opened = gate->get_future().share();
  std::vector<std::future<void>> finished;
  finished.reserve(kTasks);
  for (int i = 0; i < kTasks; ++i) {
    auto done = std::make_shared<std::promise<void>>();
    finished.push_back(done->get_future());
    platform::spawn([opened, done] {
      opened.wait();
      done->set_value();
    });
  }
  gate->set_value();
  for (auto& f : finished)
    EXPECT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(Concurrency, TenCommandsInFlightAllAnswerWithTheirOwnResult) {
  Backend backend;
  const std::vector<std::string> ids = {"eastron-sdm630", "missing-1", "eastron-sdm120", "missing-3",
                                        "eastron-sdm630", "missing-5", "eastron-sdm120", "missing-7",
                                        "eastron-sdm630", "missing-9"};
  std::vector<std::shared_ptr<Backend::Pending>> pending;
  pending.reserve(ids.size());
  for (const auto& id : ids)
    pending.push_back(backend.send("load_template", {{"id", id}}));
  // Answers are checked in sending order, whatever order they finish in. Found and missing ids
  // alternate, so an answer swapped with its neighbour's shows: call 0 expects eastron-sdm630,
  // call 1 an error.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    auto result = pending[i]->wait();
    if (ids[i].rfind("missing", 0) == 0) {
      ASSERT_FALSE(result.ok()) << ids[i];
      EXPECT_EQ(result.error(), "Template not found: Query returned no rows");
    } else {
      ASSERT_TRUE(result.ok()) << ids[i] << ": " << result.error();
      EXPECT_EQ(result.value().at("id"), ids[i]);
    }
  }
}

}  // namespace
}  // namespace korvane
