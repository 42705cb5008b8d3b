// A session polling a silent device holds the registry for a whole time limit per register. A read of
// another link that asks meanwhile goes next: it waits for the request under way, never for the session's
// following ones. Shown by order alone: both devices count the requests they receive.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "raw_tcp_peer.hpp"
#include "session_peer.hpp"

namespace korvane {
namespace {

using test_peers::PeerReply;
using test_peers::PeerRequest;
using test_peers::RawAnswer;
using test_peers::RawTcpPeer;
using testing::Json;
using testing::register_config;

using TurnTaking = testing::SessionPeer;

// How many requests the silent device had received at each request of the healthy one.
struct SilentCounts {
  std::mutex mutex;
  std::vector<std::size_t> at_healthy_request;

  std::vector<std::size_t> copy() {
    const std::lock_guard lock(mutex);
    return at_healthy_request;
  }
};

TEST_F(TurnTaking, AReadOfAnotherLinkWaitsForAtMostOneRequestToASilentDevice) {
  auto started = RawTcpPeer::start([](const test_peers::Frame&) { return RawAnswer{}; });
  ASSERT_TRUE(started) << started.error();
  const std::shared_ptr<RawTcpPeer> silent = std::move(*started);
  auto counts = std::make_shared<SilentCounts>();
  peer->set_behaviour([silent, counts](const PeerRequest&) {
    const std::lock_guard lock(counts->mutex);
    counts->at_healthy_request.push_back(silent->requests_received());
    return PeerReply::normal();
  });

  const auto silent_link =
      call_ok("connect_tcp", {{"ip", "127.0.0.1"}, {"port", silent->port()}, {"slaveId", 1}})
          .get<std::string>();
  std::vector<Json> registers;
  for (std::uint16_t address = 0; address < 10; ++address)
    registers.push_back(register_config(address, 3, "UInt16", "r" + std::to_string(address)));
  ASSERT_FALSE(start_on(silent_link, registers, 1000).empty());
  const auto polling_by = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (silent->requests_received() == 0) {
    ASSERT_LT(std::chrono::steady_clock::now(), polling_by) << "the session sent nothing";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // Reads on the healthy link, one after another, until the session has sent a round's worth of requests
  // to the silent device meanwhile.
  const Json read{{"functionCode", 3}, {"startAddress", 5}, {"count", 1}, {"connectionId", connection_id}};
  const std::size_t at_first_send = silent->requests_received();
  std::size_t reads = 0;
  while (silent->requests_received() < at_first_send + registers.size()) {
    ASSERT_LT(reads, 2000U) << "the silent device got no further requests";
    auto words = backend.call("read_registers", read);
    ASSERT_TRUE(words) << words.error();
    ++reads;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // Each read waits for the request under way at most: the silent device receives at most one request
  // between the healthy device's, and before its first.
  auto seen = counts->copy();
  ASSERT_EQ(seen.size(), reads);
  seen.insert(seen.begin(), at_first_send);
  std::size_t most = 0;
  std::string listed;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    most = std::max(most, seen[i] - seen[i - 1]);
    listed += " " + std::to_string(seen[i] - seen[i - 1]);
  }
  EXPECT_LE(most, 1U) << "requests to the silent device before each healthy one:" << listed;
}

}  // namespace
}  // namespace korvane
