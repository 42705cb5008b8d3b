#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend.hpp"
#include "events.hpp"
#include "libmodbus_peer.hpp"
#include "loopback_listener.hpp"

namespace korvane {
namespace {

using std::chrono::milliseconds;
using test_peers::LibmodbusPeer;
using test_peers::PeerReply;
using testing::Backend;
using testing::Json;
using testing::LoopbackListener;
using testing::payloads_of;
using testing::without_response_time;

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kTimeoutMs = 300;

Json discovery_args(const std::string& first, const std::string& last, std::uint16_t port,
                    std::uint32_t timeout_ms = kTimeoutMs) {
  return {{"ipRangeStart", first}, {"ipRangeEnd", last}, {"port", port}, {"timeoutMs", timeout_ms}};
}

std::set<std::uint32_t> scanned_values(const std::vector<Json>& progress) {
  std::set<std::uint32_t> values;
  for (const auto& payload : progress)
    values.insert(payload["scanned"].get<std::uint32_t>());
  return values;
}

std::set<std::uint32_t> one_to(std::uint32_t last) {
  std::set<std::uint32_t> values;
  for (std::uint32_t n = 1; n <= last; ++n)
    values.insert(n);
  return values;
}

// One host of each kind, all on the same port of their own loopback address.
class Hosts {
 public:
  static Hosts& get() {
    static Hosts* hosts = new Hosts();
    return *hosts;
  }
  std::uint16_t port = 0;

 private:
  Hosts() {
    answering_ = start_peer("127.41.0.1", 0);
    port = answering_->port();
    answering_->set_holding_registers(0, {0x1234});
    exception_ = start_peer("127.41.0.2", port);
    exception_->set_behaviour([](const auto&) { return PeerReply::exception(2); });
    silent_ = start_peer("127.41.0.3", port);
    silent_->set_behaviour([](const auto&) { return PeerReply::silent(); });
    auto backlog = LoopbackListener::full_backlog("127.41.0.5", port);
    if (!backlog) throw std::runtime_error(backlog.error());
    full_backlog_.emplace(std::move(*backlog));
  }

  static std::unique_ptr<LibmodbusPeer> start_peer(const std::string& address, std::uint16_t port) {
    auto peer = LibmodbusPeer::tcp(address, port);
    if (!peer) throw std::runtime_error(peer.error());
    return std::move(*peer);
  }

  std::unique_ptr<LibmodbusPeer> answering_, exception_, silent_;
  std::optional<LoopbackListener> full_backlog_;
};

struct HostCase {
  std::string label;
  std::string address;
  std::optional<Json> exception_code;  // none: the host does not count as responded
  bool takes_a_time_out;
};

void PrintTo(const HostCase& c, std::ostream* out) {
  *out << c.label;
}

class OneHost : public ::testing::TestWithParam<HostCase> {};

TEST_P(OneHost, IsReportedByHowItTreatsTheProbe) {
  const auto& c = GetParam();
  Backend backend;
  const auto port = Hosts::get().port;
  const auto started = Clock::now();
  const auto answer = backend.call("scan_tcp_network", discovery_args(c.address, c.address, port));
  const auto elapsed = Clock::now() - started;
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, Json(nullptr));

  const auto events = backend.events();
  const auto results = payloads_of(events, "discovery_result");
  if (c.exception_code) {
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(without_response_time(results[0]), (Json{{"ip", c.address},
                                                       {"port", port},
                                                       {"responded", true},
                                                       {"slave_id", 1},
                                                       {"exception_code", *c.exception_code}}));
    const auto response_time = results[0]["response_time_ms"].get<std::uint64_t>();
    if (c.takes_a_time_out) {
      EXPECT_GE(response_time, kTimeoutMs);
    }
    EXPECT_LE(response_time, std::chrono::duration_cast<milliseconds>(elapsed).count());
  } else {
    EXPECT_TRUE(results.empty()) << results[0].dump();
  }
  ASSERT_EQ(events.size(), results.size() + 1);
  EXPECT_EQ(events.back().name, "discovery_progress");
  EXPECT_EQ(events.back().payload, (Json{{"scanned", 1}, {"total", 1}, {"percent", 100.0}}));
  if (c.takes_a_time_out) {
    EXPECT_GE(elapsed, milliseconds(kTimeoutMs));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OneHost,
                         ::testing::Values(HostCase{"AcceptsAndAnswers", "127.41.0.1", Json(nullptr), false},
                                           HostCase{"AnswersException2", "127.41.0.2", Json(2), false},
                                           HostCase{"AcceptsAndNeverAnswers", "127.41.0.3", Json(nullptr),
                                                    true},
                                           HostCase{"Refuses", "127.41.0.4", std::nullopt, false},
                                           HostCase{"ConnectTimesOut", "127.41.0.5", std::nullopt, true}),
                         [](const auto& info) { return info.param.label; });

TEST(NetworkDiscovery, ProbesEveryHostOfARangeAndReportsTheOnesThatAccepted) {
  Backend backend;
  const auto port = Hosts::get().port;
  // Leading zeros and plus signs are numbers too; the result names the host in plain dotted decimal.
  const auto answer = backend.call("scan_tcp_network", discovery_args("127.041.0.+1", "127.41.0.5", port));
  ASSERT_TRUE(answer.ok()) << answer.error();

  const auto events = backend.events();
  std::set<std::string> responded;
  for (const auto& result : payloads_of(events, "discovery_result"))
    responded.insert(result["ip"]);
  EXPECT_EQ(responded, (std::set<std::string>{"127.41.0.1", "127.41.0.2", "127.41.0.3"}));
  const auto progress = payloads_of(events, "discovery_progress");
  EXPECT_EQ(progress.size(), 5U);
  EXPECT_EQ(scanned_values(progress), one_to(5));
  for (const auto& payload : progress)
    EXPECT_EQ(payload["total"], 5);
}

TEST(NetworkDiscovery, CountsARangeAcrossAnOctetBoundary) {
  Backend backend;
  const auto answer =
      backend.call("scan_tcp_network", discovery_args("127.41.0.250", "127.41.1.5", Hosts::get().port));
  ASSERT_TRUE(answer.ok()) << answer.error();

  const auto events = backend.events();
  EXPECT_TRUE(payloads_of(events, "discovery_result").empty());
  const auto progress = payloads_of(events, "discovery_progress");
  ASSERT_EQ(progress.size(), 12U);
  EXPECT_EQ(scanned_values(progress), one_to(12));
  for (const auto& payload : progress) {
    EXPECT_EQ(payload["total"], 12);
    if (payload["scanned"] == 3) {
      EXPECT_EQ(payload["percent"], 25.0);
    }
    if (payload["scanned"] == 1) {
      // Divided first, then multiplied, in single precision.
      EXPECT_EQ(payload["percent"].dump(), "8.333334");
    }
  }
}

struct RefusedCase {
  std::string label;
  Json args;
  std::string error;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.label;
}

class RefusedRange : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRange, FailsBeforeAnythingIsProbed) {
  const auto& c = GetParam();
  Backend backend;
  const auto answer = backend.call("scan_tcp_network", c.args);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), c.error);
  EXPECT_TRUE(backend.events().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRange,
    ::testing::Values(RefusedCase{"Reversed", discovery_args("127.41.0.9", "127.41.0.8", 502),
                                  "End IP must be >= start IP"},
                      RefusedCase{"ReversedAcrossAnOctet", discovery_args("127.41.1.0", "127.41.0.255", 502),
                                  "End IP must be >= start IP"},
                      RefusedCase{"StartIsParsedFirst", discovery_args("127.41.0", "127.41.0.x", 502),
                                  "Invalid IP: 127.41.0"},
                      RefusedCase{"BadEndOctet", discovery_args("127.41.0.1", "127.41.0.256", 502),
                                  "Invalid IP octet: 256"},
                      RefusedCase{"EmptyPiece", discovery_args("127.41..1", "127.41.0.1", 502),
                                  "Invalid IP octet: "},
                      RefusedCase{"LeadingBlank", discovery_args(" 127.41.0.1", "127.41.0.1", 502),
                                  "Invalid IP octet:  127"}),
    [](const auto& info) { return info.param.label; });

// Twenty-five hosts that accept and never answer, so that every probe is held up for one time-out.
class HoldingHosts : public ::testing::Test {
 protected:
  static constexpr int kHosts = 25;
  static std::uint16_t port() { return hosts().front().port(); }

  // Probes that have reached the hosts so far, in this test and the ones before it.
  static std::size_t probes_arrived() {
    std::size_t arrived = 0;
    for (const auto& host : hosts())
      arrived += host.queued();
    return arrived;
  }

 private:
  static const std::vector<LoopbackListener>& hosts() {
    static const std::vector<LoopbackListener> listeners = [] {
      std::vector<LoopbackListener> made;
      std::uint16_t port = 0;
      for (int n = 1; n <= kHosts; ++n) {
        auto listener = LoopbackListener::never_answering("127.42.0." + std::to_string(n), port);
        if (!listener) throw std::runtime_error(listener.error());
        port = listener->port();
        made.push_back(std::move(*listener));
      }
      return made;
    }();
    return listeners;
  }
};

TEST_F(HoldingHosts, KeepsAtMostTenProbesAtWork) {
  Backend backend;
  const auto started = Clock::now();
  const auto answer = backend.call("scan_tcp_network", discovery_args("127.42.0.1", "127.42.0.25", port()));
  const auto elapsed = Clock::now() - started;
  ASSERT_TRUE(answer.ok()) << answer.error();
  // Ten, ten and five probes one after the other, each held for one time-out.
  EXPECT_GE(elapsed, milliseconds(3 * kTimeoutMs));
  const auto events = backend.events();
  EXPECT_EQ(payloads_of(events, "discovery_result").size(), 25U);
  EXPECT_EQ(scanned_values(payloads_of(events, "discovery_progress")), one_to(25));
}

class StopDuringDiscovery : public HoldingHosts, public ::testing::WithParamInterface<std::string> {};

TEST_P(StopDuringDiscovery, LetsOnlyTheProbesAtWorkFinish) {
  Backend backend;
  const std::size_t arrived_before = probes_arrived();
  auto pending = backend.send("scan_tcp_network", discovery_args("127.42.0.1", "127.42.0.254", port()));
  // Stopped once the first ten probes are at work, however long a busy machine took to start them; none of
  // them ends before its time-out.
  const auto started = Clock::now();
  while (probes_arrived() < arrived_before + 10 && Clock::now() - started < std::chrono::seconds(10))
    std::this_thread::sleep_for(milliseconds(5));
  const auto stop = backend.call(GetParam());
  ASSERT_TRUE(stop.ok()) << stop.error();
  EXPECT_EQ(*stop, Json(nullptr));
  const auto answer = pending->wait();
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, Json(nullptr));

  const auto events = backend.events();
  const auto progress = payloads_of(events, "discovery_progress");
  EXPECT_EQ(progress.size(), 10U);
  EXPECT_EQ(scanned_values(progress), one_to(10));
  EXPECT_EQ(payloads_of(events, "discovery_result").size(), 10U);
}

INSTANTIATE_TEST_SUITE_P(EitherStopCommand, StopDuringDiscovery,
                         ::testing::Values("stop_scan", "stop_register_scan"));

}  // namespace
}  // namespace korvane
