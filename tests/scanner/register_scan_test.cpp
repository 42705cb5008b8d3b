// Scans over whole ranges, stops, and the current link changing or going away while a scan runs.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "commands/connection/connect_tcp.hpp"
#include "commands/connection/registry_commands.hpp"
#include "commands/modbus/register_scan.hpp"
#include "events.hpp"
#include "modbus/rtu.hpp"
#include "scan_fixture.hpp"

namespace korvane::scanner_tests {
namespace {

using std::chrono::milliseconds;
using testing::payloads_of;

TEST_F(ScanFixture, TheFullRangeTakes524BatchesOf125AndOneOf36) {
  std::vector<std::uint16_t> counts;
  std::vector<std::uint16_t> addresses;
  peer_->set_behaviour([&](const PeerRequest& request) {
    counts.push_back(request_count(request));
    addresses.push_back(request.address);
    return PeerReply::normal();
  });
  const auto answer =
      backend_.call("scan_registers", scan_args({3}, 0, 65535, 125), std::chrono::seconds(60));
  ASSERT_TRUE(answer.ok()) << answer.error();

  // Taking the peer's lock orders its last write of the two lists before the reads below.
  ASSERT_EQ(peer_->requests_received(), 525U);
  ASSERT_EQ(counts.size(), 525U);
  EXPECT_EQ(std::count(counts.begin(), counts.end(), 125), 524);
  EXPECT_EQ(counts.back(), 36);
  EXPECT_EQ(addresses.back(), 65500);

  const auto events = backend_.events();
  const auto progress = payloads_of(events, "scan_progress");
  ASSERT_EQ(progress.size(), 525U);
  EXPECT_EQ(progress[0]["scanned"], 125);
  EXPECT_EQ(progress[523]["scanned"], 65500);
  EXPECT_EQ(progress.back(), (Json{{"function_code", 3},
                                   {"scanned", 65536},
                                   {"total", 65536},
                                   {"percent", 100.0},
                                   {"found_count", 65536}}));
  const auto results = payloads_of(events, "scan_result");
  ASSERT_EQ(results.size(), 65536U);
  EXPECT_EQ(results.back()["address"], 65535);
  EXPECT_EQ(events.back().name, "scan_complete");
  EXPECT_EQ(events.back().payload, (Json{{"function_code", 3}, {"total_found", 65536}}));
}

TEST_F(ScanFixture, BatchSizesAbove125AreTaken125) {
  const auto answer = backend_.call("scan_registers", scan_args({4}, 100, 399, 200));
  ASSERT_TRUE(answer.ok()) << answer.error();
  std::vector<int> scanned;
  for (const auto& payload : payloads_of(backend_.events(), "scan_progress"))
    scanned.push_back(payload["scanned"]);
  EXPECT_EQ(scanned, (std::vector<int>{125, 250, 300}));
}

TEST_F(ScanFixture, ATransportFailureIsCountedAsScannedWithoutReReads) {
  // The peer drops the link at every request; each batch opens it again, sends once and fails.
  peer_->set_behaviour([](const PeerRequest&) { return PeerReply::close(); });
  const auto answer = backend_.call("scan_registers", scan_args({3}, 0, 99, 50));
  ASSERT_TRUE(answer.ok()) << answer.error();
  expect_events(backend_.events(), {progress(3, 50, 100, 0), progress(3, 100, 100, 0), complete(3, 0)});
  EXPECT_EQ(peer_->requests_received(), 2U);
}

// The batch at 5 is answered under its transaction id with seven registers: it does not fit, so it is read
// again address by address. Address 5, answered so again, gives nothing, and nothing is listed past the end
// of the range.
TEST_F(ScanFixture, ABatchAnsweredWithMoreRegistersThanAskedIsReadAgainAddressByAddress) {
  peer_->set_behaviour([](const PeerRequest& request) {
    if (request.address != 5) return PeerReply::normal();
    std::vector<std::uint8_t> frame{request.adu[0], request.adu[1], 0, 0, 0, 17, 1, 3, 14};
    frame.resize(frame.size() + 14, 0x21);
    return PeerReply::raw_bytes(frame);
  });
  const auto answer = backend_.call("scan_registers", scan_args({3}, 0, 9, 5));
  ASSERT_TRUE(answer.ok()) << answer.error();
  std::vector<Event> expected;
  for (int address = 0; address < 5; ++address)
    expected.push_back(result(3, address, 0, "Zero"));
  expected.push_back(progress(3, 5, 10, 5));
  for (int address = 6; address < 10; ++address)
    expected.push_back(result(3, address, 0, "Zero"));
  expected.push_back(progress(3, 10, 10, 9));
  expected.push_back(complete(3, 9));
  expect_events(backend_.events(), expected);
  EXPECT_EQ(peer_->requests_received(), 7U);
}

// Over a serial line at 9600 baud the first batch is answered 150 ms after the request's limit, while the
// next batch waits: with as many registers as the late answer, or fewer. Its values never stand under the
// next batch's addresses.
class LateSerialBatch : public ::testing::TestWithParam<int> {};

TEST_P(LateSerialBatch, IsNeverListedUnderTheAddressesOfTheNextBatch) {
  const int end_address = GetParam();
  auto started = LibmodbusPeer::rtu(1);
  ASSERT_TRUE(started) << started.error();
  const auto peer = std::move(*started);
  peer->fill_pattern(100);
  modbus::SerialSettings line;
  line.baud = 9600;
  const auto late = modbus::rtu::default_timeout(line) + milliseconds(150);
  peer->set_behaviour([late](const PeerRequest& request) {
    return request.address == 0 ? PeerReply::normal().after(late) : PeerReply::normal();
  });
  Backend backend;
  ASSERT_TRUE(backend.call("connect_rtu", {{"portName", peer->client_path()},
                                           {"baudRate", 9600},
                                           {"dataBits", 8},
                                           {"parity", "None"},
                                           {"stopBits", 1},
                                           {"slaveId", 1}}));
  const auto answer = backend.call("scan_registers", scan_args({3}, 0, end_address, 5));
  ASSERT_TRUE(answer.ok()) << answer.error();

  std::vector<std::pair<int, int>> listed;
  for (const auto& payload : payloads_of(backend.events(), "scan_result"))
    listed.emplace_back(payload["address"], payload["value"]);
  std::vector<std::pair<int, int>> expected;
  for (int address = 5; address <= end_address; ++address)
    expected.emplace_back(address, address);
  EXPECT_EQ(listed, expected);
}

INSTANTIATE_TEST_SUITE_P(NextBatch, LateSerialBatch, ::testing::Values(9, 6), [](const auto& info) {
  return info.param == 9 ? std::string("OfEqualCount") : std::string("OfFewerRegisters");
});

class StopDuringReReads : public ScanFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(StopDuringReReads, SkipsTheRestAndCountsTheBatchInFull) {
  peer_->set_behaviour([](const PeerRequest& request) {
    if (request_count(request) >= 2) return PeerReply::exception(2);
    return PeerReply::normal().after(milliseconds(100));
  });
  auto pending = backend_.send("scan_registers", scan_args({3, 4}, 0, 19, 10));
  ASSERT_TRUE(backend_.wait_for_events("scan_result", 1));
  const auto stop = backend_.call(GetParam());
  ASSERT_TRUE(stop.ok()) << stop.error();
  const auto answer = pending->wait();
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, Json(nullptr));

  const auto events = backend_.events();
  const auto results = payloads_of(events, "scan_result");
  ASSERT_GE(results.size(), 1U);
  ASSERT_LE(results.size(), 3U);
  std::vector<Event> expected;
  for (std::size_t i = 0; i < results.size(); ++i)
    expected.push_back(result(3, static_cast<int>(i), 0, "Zero"));
  const auto found = static_cast<std::uint32_t>(results.size());
  expected.push_back(progress(3, 10, 20, found));
  expected.push_back(complete(3, found));
  expect_events(events, expected);
  // One batch and the re-reads up to the one in flight at the stop; nothing for the second code.
  EXPECT_EQ(peer_->requests_received(), 1 + results.size());
}

INSTANTIATE_TEST_SUITE_P(EitherStopCommand, StopDuringReReads,
                         ::testing::Values("stop_register_scan", "stop_scan"));

// A scan run on the test's thread whose event sink changes the registry at the third scan_progress: the
// scan holds no lock while it emits, so the change is complete before the next request looks the link up.
struct ScanWithChange {
  explicit ScanWithChange(std::function<void(const std::shared_ptr<connection::AppState>&)> change)
      : change(std::move(change)) {
    app.set_event_sink([this](std::string_view name, const Json& payload) {
      events.push_back({std::string(name), payload});
      if (name == "scan_progress" && ++progress_seen == 3) this->change(state);
    });
  }

  Status<> run(const Json& args) {
    return scanner::scan_registers(args["functionCodes"].get<std::vector<std::uint8_t>>(),
                                   args["startAddress"].get<std::uint16_t>(),
                                   args["endAddress"].get<std::uint16_t>(),
                                   args["batchSize"].get<std::uint16_t>(), app, state, scan_state);
  }

  std::function<void(const std::shared_ptr<connection::AppState>&)> change;
  platform::App app;
  std::shared_ptr<connection::AppState> state = connection::create_app_state();
  std::shared_ptr<discovery::ScanStateLock> scan_state = std::make_shared<discovery::ScanStateLock>();
  std::vector<Event> events;
  int progress_seen = 0;
};

Result<std::string> link_to(const LibmodbusPeer& peer, const std::shared_ptr<connection::AppState>& state) {
  return connection::connect_tcp("127.0.0.1", peer.port(), 1, state);
}

TEST(RegisterScanMidway, DisconnectingTheCurrentLinkEndsTheScan) {
  auto peer = start_tcp_peer();
  ScanWithChange scan(
      [](const auto& state) { ASSERT_TRUE(connection::disconnect(std::nullopt, state).ok()); });
  ASSERT_TRUE(link_to(*peer, scan.state).ok());
  const auto answer = scan.run(scan_args({3, 4}, 0, 99, 10));
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "No active connection");

  // The events already emitted stand; nothing follows for the code in progress or the next one.
  std::vector<Event> expected;
  for (std::uint32_t batch = 0; batch < 3; ++batch) {
    for (std::uint32_t n = 0; n < 10; ++n)
      expected.push_back(result(3, static_cast<int>(10 * batch + n), 0, "Zero"));
    expected.push_back(progress(3, 10 * (batch + 1), 100, 10 * (batch + 1)));
  }
  expect_events(scan.events, expected);
  EXPECT_EQ(peer->requests_received(), 3U);
}

TEST(RegisterScanMidway, AScanFollowsANewlyCurrentLink) {
  auto first = start_tcp_peer();
  first->set_holding_registers(0, std::vector<std::uint16_t>(100, 1));
  auto second = start_tcp_peer();
  second->set_holding_registers(0, std::vector<std::uint16_t>(100, 2));
  ScanWithChange scan([&](const auto& state) { ASSERT_TRUE(link_to(*second, state).ok()); });
  ASSERT_TRUE(link_to(*first, scan.state).ok());
  const auto answer = scan.run(scan_args({3}, 0, 99, 10));
  ASSERT_TRUE(answer.ok()) << answer.error();

  std::vector<int> values;
  for (const auto& payload : payloads_of(scan.events, "scan_result"))
    values.push_back(payload["value"]);
  std::vector<int> expected(30, 1);
  expected.resize(100, 2);
  EXPECT_EQ(values, expected);
  EXPECT_EQ(first->requests_received(), 3U);
  EXPECT_EQ(second->requests_received(), 7U);
}

// Each request answered after a pause, so that a test can act while the scan is under way.
void slow_down(LibmodbusPeer& peer) {
  peer.set_behaviour([](const PeerRequest&) { return PeerReply::normal().after(milliseconds(30)); });
}

TEST(RegisterScanWithoutALink, FailsAtTheFirstRequestOnly) {
  testing::Backend backend;
  const auto scan = backend.call("scan_registers", scan_args({3}, 0, 9, 10));
  ASSERT_FALSE(scan.ok());
  EXPECT_EQ(scan.error(), "No active connection");
  EXPECT_TRUE(backend.events().empty());

  // An empty list or a reversed range sends no request, so it needs no link.
  const auto empty = backend.call("scan_registers", scan_args({}, 0, 9, 10));
  ASSERT_TRUE(empty.ok()) << empty.error();
  const auto reversed = backend.call("scan_registers", scan_args({3}, 9, 0, 10));
  ASSERT_TRUE(reversed.ok()) << reversed.error();
  expect_events(backend.events(), {complete(3, 0)});
}

TEST_F(ScanFixture, AStopWithNoScanRunningDoesNotStopTheNextScan) {
  ASSERT_TRUE(backend_.call("stop_register_scan").ok());
  const auto answer = backend_.call("scan_registers", scan_args({3}, 0, 1, 2));
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(payloads_of(backend_.events(), "scan_complete").size(), 1U);
  EXPECT_EQ(payloads_of(backend_.events(), "scan_result").size(), 2U);
}

TEST_F(ScanFixture, OneStopStopsEveryRunningScan) {
  slow_down(*peer_);
  auto first = backend_.send("scan_registers", scan_args({3}, 0, 999, 10));
  ASSERT_TRUE(backend_.wait_for_events("scan_progress", 1));
  auto second = backend_.send("scan_registers", scan_args({4}, 0, 999, 10));
  ASSERT_TRUE(backend_.wait_for_events("scan_progress", 4));
  ASSERT_TRUE(backend_.call("stop_scan").ok());
  ASSERT_TRUE(first->wait().ok());
  ASSERT_TRUE(second->wait().ok());

  const auto completes = payloads_of(backend_.events(), "scan_complete");
  ASSERT_EQ(completes.size(), 2U);
  for (const auto& payload : completes)
    EXPECT_LT(payload["total_found"].get<int>(), 1000);
}

}  // namespace
}  // namespace korvane::scanner_tests
