// Writes to unit 0 on a serial line are broadcasts, which no device answers: a pseudo-terminal records the
// frame and never answers, and the write succeeds once the line's turnaround has passed. Reads to unit 0,
// and writes to unit 0 over TCP, still wait for an answer.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "command_peers.hpp"
#include "modbus/rtu.hpp"
#include "modbus/tcp.hpp"

namespace korvane::connection_tests {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr std::uint32_t kBaud = 9600;  // 10 bits per character with 8N1: 1041.7 us

class SilentLine : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[128] = {};
    ASSERT_EQ(::openpty(&device_, &held_, name, nullptr, nullptr), 0);
    path_ = name;
  }
  void TearDown() override {
    ::close(device_);
    ::close(held_);
  }

  Json line_args(std::uint8_t unit) const {
    auto args = serial_args(path_, unit);
    args["baudRate"] = kBaud;
    return args;
  }

  // What reached the device's end of the line so far.
  Bytes recorded() const {
    Bytes bytes;
    std::uint8_t buffer[256];
    pollfd ready{device_, POLLIN, 0};
    while (::poll(&ready, 1, 50) == 1) {
      const auto got = ::read(device_, buffer, sizeof buffer);
      if (got <= 0) break;
      bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
  }

  Backend backend_;
  int device_ = -1;
  int held_ = -1;
  std::string path_;
};

struct BroadcastCase {
  const char* command;
  Json args;
  Bytes frame;
};

TEST_F(SilentLine, EveryWriteToUnitZeroIsSentOnceAndSucceedsAfterTheTurnaround) {
  modbus::SerialSettings settings;
  settings.baud = kBaud;
  const auto limit = modbus::rtu::default_timeout(settings);
  const std::vector<BroadcastCase> cases{
      {"write_single_coil",
       {{"address", 7}, {"value", true}},
       {0x00, 0x05, 0x00, 0x07, 0xFF, 0x00, 0x3C, 0x2A}},
      {"write_single_register",
       {{"address", 1}, {"value", 0x1234}},
       {0x00, 0x06, 0x00, 0x01, 0x12, 0x34, 0xD4, 0xAC}},
      {"write_multiple_coils",
       {{"address", 3}, {"values", {true, false, true}}},
       {0x00, 0x0F, 0x00, 0x03, 0x00, 0x03, 0x01, 0x05, 0xCA, 0x98}},
      {"write_multiple_registers",
       {{"address", 2}, {"values", {1, 2}}},
       {0x00, 0x10, 0x00, 0x02, 0x00, 0x02, 0x04, 0x00, 0x01, 0x00, 0x02, 0xA6, 0x8B}},
  };
  for (const std::string connect : {"connect_rtu", "connect_ascii"}) {
    open_link(backend_, connect, line_args(0));
    for (const auto& c : cases) {
      SCOPED_TRACE(connect + " " + c.command);
      const auto start = Clock::now();
      EXPECT_TRUE(answers(backend_.call(c.command, c.args), nullptr));
      const auto took = Clock::now() - start;
      EXPECT_EQ(recorded(), c.frame);
      // The frame's wire time and 3.5 characters at least; well before the limit of a request.
      EXPECT_GE(took, microseconds(1042 * (2 * c.frame.size() + 7) / 2));
      EXPECT_LT(took, limit);
    }
    EXPECT_TRUE(answers(backend_.call("disconnect"), nullptr));
  }
}

TEST_F(SilentLine, AReadFromUnitZeroStillWaitsForAnAnswer) {
  modbus::SerialSettings settings;
  settings.baud = kBaud;
  open_link(backend_, "connect_rtu", line_args(0));
  EXPECT_TRUE(fails_with(backend_.call("read_registers", read_args(3, 10, 2)),
                         "Read holding registers failed: no answer within " +
                             std::to_string(modbus::rtu::default_timeout(settings).count()) + " ms"));
  EXPECT_EQ(recorded(), (Bytes{0x00, 0x03, 0x00, 0x0A, 0x00, 0x02, 0xE5, 0xD8}));
}

TEST(TcpUnitZero, AWriteStillWaitsForTheDevicesAnswer) {
  Backend backend;
  const auto peer = filled_libmodbus_tcp();
  peer->set_behaviour([](const test_peers::PeerRequest& request) {
    return request.unit == 0 ? test_peers::PeerReply::silent() : test_peers::PeerReply::normal();
  });
  open_link(backend, "connect_tcp", tcp_args(peer->port(), 0));
  EXPECT_TRUE(fails_with(backend.call("write_single_register", {{"address", 1}, {"value", 5}}),
                         "Write register failed: no answer within " +
                             std::to_string(modbus::tcp::kDefaultRequestTimeout.count()) + " ms"));
  EXPECT_EQ(peer->requests_received(), 1U);
}

}  // namespace
}  // namespace korvane::connection_tests
