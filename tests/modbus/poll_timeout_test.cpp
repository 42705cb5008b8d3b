#include <gtest/gtest.h>

#include <limits>

#include "modbus/byte_stream.hpp"

namespace korvane::modbus {
namespace {

TEST(PollTimeout, RoundsUpStopsAtZeroAndNeverTurnsAFarDeadlineIntoForever) {
  const auto now = Clock::now();
  EXPECT_EQ(poll_timeout_ms(now - std::chrono::seconds(1)), 0);
  EXPECT_GE(poll_timeout_ms(now + std::chrono::microseconds(1500)), 1);
  EXPECT_LE(poll_timeout_ms(now + std::chrono::microseconds(1500)), 2);
  // A time-out of u32 milliseconds is beyond what poll's int holds.
  EXPECT_EQ(poll_timeout_ms(now + std::chrono::milliseconds(4'294'967'295LL)),
            std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace korvane::modbus
