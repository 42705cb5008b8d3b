// Scans of devices as some behave in the field: one that closes the connection after every answer, and one
// that answers a batch running past the end of its map with the registers it has.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "events.hpp"
#include "raw_tcp_peer.hpp"
#include "scan_fixture.hpp"

namespace korvane::scanner_tests {
namespace {

using test_peers::counting_answer;
using test_peers::Frame;
using test_peers::RawAnswer;
using test_peers::RawTcpPeer;
using testing::payloads_of;

std::unique_ptr<RawTcpPeer> start_raw_peer(test_peers::RawScript script) {
  auto peer = RawTcpPeer::start(std::move(script));
  if (!peer) ADD_FAILURE() << "raw peer: " << peer.error();
  return std::move(peer).value();
}

void connect(Backend& backend, const RawTcpPeer& peer) {
  const auto id = backend.call("connect_tcp", {{"ip", "127.0.0.1"}, {"port", peer.port()}, {"slaveId", 1}});
  ASSERT_TRUE(id.ok()) << id.error();
}

std::vector<int> found_addresses(const std::vector<Event>& events) {
  std::vector<int> addresses;
  for (const auto& payload : payloads_of(events, "scan_result"))
    addresses.push_back(payload["address"]);
  return addresses;
}

std::vector<int> range(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n)
    numbers.push_back(n);
  return numbers;
}

TEST(DeviceBehaviourScan, EveryBatchOfADeviceThatClosesAfterEachAnswerIsRead) {
  const auto peer = start_raw_peer(test_peers::answer_then_close);
  Backend backend;
  connect(backend, *peer);
  const auto answer = backend.call("scan_registers", scan_args({3}, 0, 499, 10), std::chrono::seconds(60));
  ASSERT_TRUE(answer.ok()) << answer.error();
  const auto events = backend.events();
  EXPECT_EQ(found_addresses(events), range(0, 499));
  EXPECT_EQ(payloads_of(events, "scan_complete").back()["total_found"], 500);
}

// Holding registers 0 to 105: a read that starts inside the map is answered with the registers it has, one
// that starts past it with exception 2.
RawAnswer map_ending_at_105(const Frame& request) {
  const unsigned address = (request[8] << 8) | request[9];
  if (address > 105) return RawAnswer{{Frame{request[0], request[1], 0, 0, 0, 3, request[6], 0x83, 2}}};
  Frame asked = request;
  const unsigned count = std::min((request[10] << 8) | request[11], 106 - static_cast<int>(address));
  asked[10] = static_cast<std::uint8_t>(count >> 8);
  asked[11] = static_cast<std::uint8_t>(count & 0xFF);
  return RawAnswer{{counting_answer(asked)}};
}

TEST(DeviceBehaviourScan, ABatchAnsweredShortAtTheEndOfTheMapIsReadAddressByAddress) {
  const auto peer = start_raw_peer(map_ending_at_105);
  Backend backend;
  connect(backend, *peer);
  const auto answer = backend.call("scan_registers", scan_args({3}, 90, 119, 10));
  ASSERT_TRUE(answer.ok()) << answer.error();
  const auto events = backend.events();
  EXPECT_EQ(found_addresses(events), range(90, 105));
  EXPECT_TRUE(payloads_of(events, "scan_error").empty());
  std::vector<int> scanned;
  for (const auto& payload : payloads_of(events, "scan_progress"))
    scanned.push_back(payload["scanned"]);
  EXPECT_EQ(scanned, (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(payloads_of(events, "scan_complete").back()["total_found"], 16);

  // A read outside a scan still refuses such an answer.
  const auto read =
      backend.call("read_registers", {{"functionCode", 3}, {"startAddress", 100}, {"count", 10}});
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "Read holding registers failed: answer carries 6 registers, 10 requested");
}

}  // namespace
}  // namespace korvane::scanner_tests
