#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "db/db_state.hpp"
#include "session_peer.hpp"
#include "stored_rows.hpp"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count; g++ ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace korvane {
namespace {

using namespace std::chrono_literals;
using testing::register_config;

using SessionMemory = testing::SessionPeer;

// Every byte the process holds from the heap: in all arenas and in blocks of their own, or from the
// sanitizer's allocator, which takes the place of malloc's.
std::int64_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const auto info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

bool wait_for(const std::atomic<std::int64_t>& counter, std::int64_t count) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (counter.load() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

std::int64_t stored_rows(testing::Backend& backend, const std::string& session_id) {
  auto db = backend.app().state<db::DbStateLock>()->lock();
  auto statement = db->db.prepare("SELECT COUNT(*) FROM log_data WHERE session_id = ?1");
  if (!statement || !statement->bind(1, session_id) || !statement->step()) return -1;
  return statement->integer(0).value();
}

// Once a value is stored and sent, the session keeps nothing of it. A label of 100 KB makes every value fill
// some 25 pages of the file, so whatever a value leaves behind shows within a hundred values.
TEST_F(SessionMemory, HeapInUseStaysFlatAsTheValuesOfASessionAreStoredAndSent) {
  constexpr std::int64_t kWarmUp = 20;
  constexpr std::int64_t kMeasured = 120;
  constexpr std::int64_t kAllowedGrowth = std::int64_t{2} << 20;
  peer->set_holding_registers(0, {17254, 32768});
  // The page is not listening: the events are only counted.
  std::atomic<std::int64_t> events{0};
  backend.app().set_event_sink([&](std::string_view name, const testing::Json&) {
    if (name == "log_data_point") ++events;
  });
  const auto id = start({register_config(0, 3, "Float32", std::string(100'000, 'L'))}, 0);

  ASSERT_TRUE(wait_for(events, kWarmUp));
  const std::int64_t after_warm_up = heap_in_use();
  ASSERT_TRUE(wait_for(events, kWarmUp + kMeasured));
  const std::int64_t after_measured = heap_in_use();
  stop(id);
  ASSERT_TRUE(wait_for_end_time(id).has_value());

  EXPECT_LT(after_measured - after_warm_up, kAllowedGrowth)
      << "the heap grew by " << (after_measured - after_warm_up) << " bytes over " << kMeasured << " values";
  EXPECT_EQ(stored_rows(backend, id), events.load());
}

// A look back at a long session walks most of its pages: the count behind the list, the values of the
// session screen, an export, a delete. What they read is left to the file, not held for the rest of the run,
// so each opening of the Logger view does not keep another copy of a growing session.
TEST(HistoryMemory, ReadingALongSessionBackLeavesNoneOfItsPagesHeld) {
  constexpr std::int64_t kRows = 200'000;
  constexpr std::int64_t kAllowedGrowth = std::int64_t{2} << 20;
  testing::Backend backend;
  const std::string id = "3f2a9c4e-8d1b-4e6f-a7c5-0b9d2e4f6a81";
  testing::insert_long_session(backend, id, kRows);

  const std::string export_path = (backend.data_dir() / "week.csv").string();
  const struct {
    std::string command;
    testing::Json args;
  } reads[] = {
      {"list_log_sessions", testing::Json::object()},
      {"get_log_data", {{"sessionId", id}}},
      {"get_log_data", {{"sessionId", id}, {"startTime", kRows - 5}}},
      {"export_log", {{"sessionId", id}, {"format", "csv"}, {"path", export_path}}},
      {"delete_log_session", {{"sessionId", id}}},
  };
  for (const auto& read : reads) {
    const std::int64_t before = heap_in_use();
    {
      auto result = backend.call(read.command, read.args);
      ASSERT_TRUE(result.ok()) << read.command << ": " << result.error();
    }
    const std::int64_t growth = heap_in_use() - before;
    EXPECT_LT(growth, kAllowedGrowth)
        << read.command << " " << read.args.dump() << " left " << growth << " bytes held";
  }
}

}  // namespace
}  // namespace korvane
