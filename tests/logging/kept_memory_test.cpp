// Memory that the process keeps once a large read is over, with the heap set up as the program sets it up
// before anything else runs; hence a test program of its own.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "backend.hpp"
#include "db/memory_settings.hpp"
#include "stored_rows.hpp"

namespace korvane {
namespace {

// Private memory of the process (clean and dirty), in bytes.
std::int64_t private_bytes() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::int64_t kib = 0;
  for (std::string line; std::getline(rollup, line);) {
    if (line.starts_with("Private_Clean:") || line.starts_with("Private_Dirty:"))
      kib += std::stoll(line.substr(14));
  }
  return kib * 1024;
}

// The list's count of a long session runs on a worker thread and reads the session's index, some ten
// megabytes here. Once it has answered, the process holds no more than before it.
TEST(KeptMemory, TheCountOfALongSessionLeavesNothingBehindOnItsWorkerThread) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps memory by rules of its own";
#endif
  constexpr std::int64_t kAllowedGrowth = std::int64_t{3} << 20;
  testing::Backend backend;
  const std::string id = "3f2a9c4e-8d1b-4e6f-a7c5-0b9d2e4f6a81";
  testing::insert_long_session(backend, id, 200000);
  db::return_free_memory();
  // A worker thread and its stack are there before the measure, as in a running program.
  ASSERT_TRUE(backend.call("get_connection_status"));

  const std::int64_t before = private_bytes();
  for (int round = 0; round < 3; ++round) {
    auto listed = backend.call("list_log_sessions");
    ASSERT_TRUE(listed) << listed.error();
    ASSERT_EQ((*listed)[0]["record_count"], 200000);
  }
  const std::int64_t growth = private_bytes() - before;
  EXPECT_LT(growth, kAllowedGrowth) << "the process kept " << growth << " bytes more";
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) {
  korvane::db::configure_memory_use();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
