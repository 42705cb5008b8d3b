/*
 * Scans id ranges over a simulated serial line through a Backend and checks the answer, the events
 * and that the port is free afterwards. One peer process serves the whole suite, while each test
 * makes its own Backend and opens the peer's port through it. The scan's answer carries no
 * findings: answering ids and progress arrive as events, which the tests compare in order with
 * Json built by small helpers. The response time varies from run to run, so it is taken out before
 * results are compared.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend.hpp"
#include "events.hpp"
#include "pymodbus_process.hpp"

namespace korvane {
namespace {

using test_peers::PymodbusProcess;
using testing::Backend;
using testing::Json;
using testing::payloads_of;
using testing::without_response_time;

using Clock = std::chrono::steady_clock;

// Besides being the default wait per id, this bounds the checks: an answer must take less, and
// three silent ids must take at least 600 ms together.
constexpr std::uint32_t kTimeoutMs = 200;

// One RTU line with several units: 1, 5, 250 and 255 answer with values, 2 with exception 2, 3 never;
// every other id is silent.
class SerialLine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto peer = PymodbusProcess::start({"--rtu", "--unit", "1", "--exception", "2:2", "--silent", "3",
                                        "--unit", "5", "--unit", "250", "--unit", "255"});
    if (!peer) throw std::runtime_error(peer.error());
    // From here the raw pointer owns the process, until TearDownTestSuite deletes it.
    peer_ = std::move(*peer).release();
  }
  static void TearDownTestSuite() {
    delete peer_;
    peer_ = nullptr;
  }

  // Reads the port name from peer_, so it works only after the suite's set-up. Both ends of the
  // range are probed: 1 to 6 is six ids.
  static Json scan_args(int start_id, int end_id, std::uint32_t timeout_ms = kTimeoutMs) {
    return {{"portName", peer_->rtu_path()}, {"baudRate", 115200}, {"parity", "None"},       {"stopBits", 1},
            {"startId", start_id},           {"endId", end_id},    {"timeoutMs", timeout_ms}};
  }

  // The port is free again: another opening succeeds.
  static void expect_port_closed(Backend& backend) {
    // Id 1 answers, so this scan need not wait out a time-out.
    const auto again = backend.call("scan_rtu_slaves", scan_args(1, 1));
    EXPECT_TRUE(again.ok()) << again.error();
  }

  static inline PymodbusProcess* peer_ = nullptr;
};

// An exception still counts as a response: unit 2 gives responded true with code 2, while a null
// code means that values came back.
Json rtu_result(int slave_id, Json exception_code) {
  return {{"slave_id", slave_id}, {"responded", true}, {"exception_code", std::move(exception_code)}};
}

Json progress(std::uint32_t scanned, std::uint32_t total, double percent) {
  return {{"scanned", scanned}, {"total", total}, {"percent", percent}};
}

// Keeps the order of the events, so comparing the vectors also catches a repeated, missing or
// misplaced result.
std::vector<Json> stripped_results(const std::vector<testing::Event>& events) {
  std::vector<Json> results;
  for (const auto& payload : payloads_of(events, "discovery_result"))
    results.push_back(without_response_time(payload));
  return results;
}

TEST_F(SerialLine, ReportsEveryIdThatAnswersInIdOrder) {
  Backend backend;
  // A steady clock keeps a change of the system time out of the measured span.
  const auto started = Clock::now();
  const auto answer = backend.call("scan_rtu_slaves", scan_args(1, 6));
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, Json(nullptr));

  const auto events = backend.events();
  EXPECT_EQ(stripped_results(events),
            (std::vector<Json>{rtu_result(1, nullptr), rtu_result(2, 2), rtu_result(5, nullptr)}));
  for (const auto& result : payloads_of(events, "discovery_result")) {
    EXPECT_LT(result["response_time_ms"].get<std::int64_t>(), kTimeoutMs);
  }
  // The percentages are single-precision values with the ratio rounded first: 1 / 6 is 0.16666667,
  // and times 100 that becomes 16.666668. Double precision would give other digits and fail the
  // exact comparison.
  EXPECT_EQ(payloads_of(events, "discovery_progress"),
            (std::vector<Json>{progress(1, 6, 16.666668), progress(2, 6, 33.333336), progress(3, 6, 50.0),
                               progress(4, 6, 66.66667), progress(5, 6, 83.33333), progress(6, 6, 100.0)}));
  // Three silent ids, each waited for one time-out.
  EXPECT_GE(elapsed.count(), 3 * kTimeoutMs);
  // Each id's result comes before its progress.
  ASSERT_EQ(events.size(), 9U);
  // Id 1 answers, so its result is event 0 and its progress event 1. The nine events are three
  // results and six progress reports.
  EXPECT_EQ(events[0].name, "discovery_result");
  EXPECT_EQ(events[1].payload, progress(1, 6, 16.666668));
}

// 255 is the largest value of eight bits, where a counter of that width would wrap to 0 instead of
// passing the end. The six progress events show that the walk stops there.
TEST_F(SerialLine, WalksTheIdsUpToAndIncluding255) {
  Backend backend;
  const auto answer = backend.call("scan_rtu_slaves", scan_args(250, 255));
  ASSERT_TRUE(answer.ok()) << answer.error();

  const auto events = backend.events();
  EXPECT_EQ(stripped_results(events),
            (std::vector<Json>{rtu_result(250, nullptr), rtu_result(255, nullptr)}));
  const auto progress_events = payloads_of(events, "discovery_progress");
  // Must hold before back() is called, which is undefined on an empty vector.
  ASSERT_EQ(progress_events.size(), 6U);
  EXPECT_EQ(progress_events.back(), progress(6, 6, 100.0));
}

TEST_F(SerialLine, OneIdIsTheWholeRange) {
  Backend backend;
  const auto answer = backend.call("scan_rtu_slaves", scan_args(5, 5));
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(payloads_of(backend.events(), "discovery_progress"), (std::vector<Json>{progress(1, 1, 100.0)}));
}

// Start 6 lies above end 5, which is a successful scan of nothing: no progress is sent either, so
// no percentage of zero ids arises.
TEST_F(SerialLine, AReversedRangeOpensAndClosesThePortAndProbesNothing) {
  Backend backend;
  const auto answer = backend.call("scan_rtu_slaves", scan_args(6, 5));
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, Json(nullptr));
  EXPECT_TRUE(backend.events().empty());
  expect_port_closed(backend);
}

TEST_F(SerialLine, APortHeldByAnOpenLinkCannotBeOpened) {
  Backend backend;
  const auto link = backend.call("connect_rtu", {{"portName", peer_->rtu_path()},
                                                 {"baudRate", 115200},
                                                 {"dataBits", 8},
                                                 {"parity", "None"},
                                                 {"stopBits", 1},
                                                 {"slaveId", 1}});
  ASSERT_TRUE(link.ok()) << link.error();

  const auto answer = backend.call("scan_rtu_slaves", scan_args(1, 5));
  ASSERT_FALSE(answer.ok());
  EXPECT_TRUE(answer.error().starts_with("Failed to open serial port: ")) << answer.error();
  EXPECT_TRUE(backend.events().empty());

  // The refused scan must leave the open link usable. The peer answers address 7 with the value 7.
  const auto read = backend.call("read_registers", {{"functionCode", 3}, {"startAddress", 7}, {"count", 1}});
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(*read, Json({7}));
}

TEST_F(SerialLine, APortThatDoesNotExistFails) {
  Backend backend;
  auto args = scan_args(1, 5);
  args["portName"] = "/dev/korvane-no-such-port";
  const auto answer = backend.call("scan_rtu_slaves", args);
  ASSERT_FALSE(answer.ok());
  EXPECT_TRUE(answer.error().starts_with("Failed to open serial port: ")) << answer.error();
  EXPECT_TRUE(backend.events().empty());
}

TEST_F(SerialLine, APortNameWithANulCharacterIsRefusedAndNothingIsProbed) {
  Backend backend;
  auto args = scan_args(1, 5);
  // Read as a C string, this name would end at the peer's real path and open that port. The NUL is
  // added as a counted string because a plain literal would end at it.
  const std::string named = peer_->rtu_path() + std::string(1, '\0') + "1";
  args["portName"] = named;
  const auto answer = backend.call("scan_rtu_slaves", args);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Failed to open serial port: " + named + ": the name holds a NUL character");
  EXPECT_TRUE(backend.events().empty());
}

TEST_F(SerialLine, StopLetsTheProbeInFlightFinishAndClosesThePort) {
  Backend backend;
  // From id 6 on nothing answers, so every probe waits one time-out.
  auto pending = backend.send("scan_rtu_slaves", scan_args(6, 247, 100));
  // Two progress events prove that the scan is running before it is stopped. Left alone, its 242
  // ids at 100 ms would take over 24 seconds.
  ASSERT_TRUE(backend.wait_for_events("discovery_progress", 2));
  const auto stop = backend.call("stop_scan");
  ASSERT_TRUE(stop.ok()) << stop.error();
  const auto answer = pending->wait();
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, Json(nullptr));

  const auto progress_events = payloads_of(backend.events(), "discovery_progress");
  ASSERT_FALSE(progress_events.empty());
  // Two events were seen before the stop, and the probe in flight may add a third.
  EXPECT_LE(progress_events.size(), 3U);
  // The last count equals the number of events, so a stop neither skips ids nor jumps to the
  // total.
  EXPECT_EQ(progress_events.back()["scanned"], progress_events.size());
  expect_port_closed(backend);
}

}  // namespace
}  // namespace korvane
