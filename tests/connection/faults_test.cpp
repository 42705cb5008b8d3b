// Devices that fail: silent, late, or closing the socket. A request never holds the registry longer than its
// time limit, a late answer is never taken for a later request, a failed link stays registered, and a link
// whose device closed it is opened again by its next request.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "command_peers.hpp"
#include "loopback_address.hpp"
#include "modbus/rtu.hpp"
#include "modbus/tcp.hpp"
#include "modbus/unique_fd.hpp"
#include "raw_tcp_peer.hpp"

namespace korvane::connection_tests {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using test_peers::counting_answer;
using test_peers::Frame;
using test_peers::PeerReply;
using test_peers::PeerRequest;
using test_peers::RawAnswer;
using test_peers::RawTcpPeer;

// Slack for scheduling on a busy machine (sanitizers, parallel tests).
constexpr milliseconds kSlack{400};

// The time limit of a request over a link opened with these arguments.
milliseconds request_limit(const CommandPeer& peer, const Json& connect_args) {
  if (!peer.serial()) return modbus::tcp::kDefaultRequestTimeout;
  modbus::SerialSettings settings;
  settings.baud = connect_args["baudRate"].get<std::uint32_t>();
  return modbus::rtu::default_timeout(settings);
}

milliseconds request_limit(const CommandPeer& peer) {
  return request_limit(peer, peer.connect_args(1));
}

// A read on the held link and, 100 ms later, one on the other link, which waits for the lock; each with the
// time it took.
struct HeldBack {
  platform::CommandResult held;
  Clock::duration held_took;
  platform::CommandResult waiting;
  Clock::duration waiting_took;
};

HeldBack read_beside(Backend& backend, const Json& held_args, const std::string& other_id) {
  const auto start = Clock::now();
  auto held = backend.send("read_registers", held_args);
  std::this_thread::sleep_for(milliseconds(100));
  const auto other_sent = Clock::now();
  auto waiting = backend.send("read_registers", read_args(3, 5, 1, other_id));
  auto held_result = held->wait();
  const auto held_took = Clock::now() - start;
  auto waiting_result = waiting->wait();
  return {std::move(held_result), held_took, std::move(waiting_result), Clock::now() - other_sent};
}

class SilentDeviceTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SilentDeviceTest, ARequestEndsAtItsLimitAndHoldsOtherLinksBackNoLonger) {
  Backend backend;
  const auto peer = CommandPeer::make(GetParam());
  const auto other = filled_libmodbus_tcp();
  const auto silent = peer->silent();
  const auto stuck_id = open_link(backend, *peer, silent.unit);
  const auto other_id = open_link(backend, "connect_tcp", tcp_args(other->port()));
  const auto limit = request_limit(*peer);

  const auto [stuck_result, stuck_took, waiting_result, waiting_took] =
      read_beside(backend, read_args(3, silent.address, 2, stuck_id), other_id);

  EXPECT_TRUE(fails_with(stuck_result, "Read holding registers failed: no answer within " +
                                           std::to_string(limit.count()) + " ms"));
  EXPECT_GE(stuck_took, limit);
  EXPECT_LT(stuck_took, limit + kSlack);
  // The other link's read waited for the lock, and only until the silent request gave up.
  EXPECT_TRUE(answers(waiting_result, {5}));
  EXPECT_GE(waiting_took, limit - milliseconds(100) - kSlack);
  EXPECT_LT(waiting_took, limit - milliseconds(100) + kSlack);

  // The silent link stays registered and current links stay usable.
  auto listed = backend.call("list_connections");
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->size(), 2U);
  EXPECT_TRUE(
      fails_with(backend.call("write_single_register",
                              {{"address", silent.address}, {"value", 1}, {"connectionId", stuck_id}}),
                 "Write register failed: no answer within " + std::to_string(limit.count()) + " ms"));
  EXPECT_TRUE(answers(backend.call("read_registers", read_args(3, 6, 1)), {6}));
}

INSTANTIATE_TEST_SUITE_P(Peers, SilentDeviceTest,
                         ::testing::Values("libmodbus_tcp", "libmodbus_rtu", "pymodbus_tcp", "pymodbus_rtu"),
                         [](const auto& info) { return info.param; });

// libmodbus's server lets each test choose, per request, how it is answered.
class FaultyDeviceTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    peer_ = CommandPeer::make(GetParam());
    id_ = open_link(backend_, *peer_);
    limit_ = request_limit(*peer_);
  }

  void answer_late(std::uint16_t address, milliseconds delay) {
    peer_->libmodbus()->set_behaviour([address, delay](const PeerRequest& request) {
      return request.address == address ? PeerReply::normal().after(delay) : PeerReply::normal();
    });
  }

  Backend backend_;
  std::unique_ptr<CommandPeer> peer_;
  std::string id_;
  milliseconds limit_{};
};

TEST_P(FaultyDeviceTest, ALateAnswerIsNeverTakenForALaterRequest) {
  const milliseconds delay = limit_ + milliseconds(500);
  answer_late(300, delay);
  const auto start = Clock::now();
  EXPECT_TRUE(fails_with(
      backend_.call("read_registers", read_args(3, 300, 4)),
      "Read holding registers failed: no answer within " + std::to_string(limit_.count()) + " ms"));
  // Sent while the late answer is still on its way, and after it has come.
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(4, 20, 4)), {65515, 65514, 65513, 65512}));
  std::this_thread::sleep_until(start + delay + milliseconds(200));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 40, 4)), {40, 41, 42, 43}));
  EXPECT_TRUE(answers(backend_.call("write_single_register", {{"address", 60}, {"value", 6}}), nullptr));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 60, 1)), {6}));
}

INSTANTIATE_TEST_SUITE_P(Peers, FaultyDeviceTest, ::testing::Values("libmodbus_tcp", "libmodbus_rtu"),
                         [](const auto& info) { return info.param; });

// A device that answers 150 ms after the limit, while the next read of the same kind waits: over TCP the
// transaction id tells the answers apart; over RTU, which carries no such id, a byte count that does not fit
// the count, and a quiet line before the next request to that unit (at 9600 baud the wire time of a longest
// frame, 270 ms, more than the device is late).
struct LateAnswerCase {
  const char* name;
  const char* peer;
  std::uint16_t late_count;
  std::uint16_t next_count;
};

class LateAnswerTest : public ::testing::TestWithParam<LateAnswerCase> {
 protected:
  void SetUp() override {
    peer_ = CommandPeer::make(GetParam().peer);
    auto args = peer_->connect_args(1);
    if (peer_->serial()) args["baudRate"] = 9600;
    open_link(backend_, peer_->connect_command(), args);
    limit_ = request_limit(*peer_, args);
  }

  Backend backend_;
  std::unique_ptr<CommandPeer> peer_;
  milliseconds limit_{};
};

TEST_P(LateAnswerTest, ALateAnswerToTheSameKindOfReadIsNotTakenEither) {
  const auto& c = GetParam();
  const milliseconds delay = limit_ + milliseconds(150);
  peer_->libmodbus()->set_behaviour([delay](const PeerRequest& request) {
    return request.address == 300 ? PeerReply::normal().after(delay) : PeerReply::normal();
  });
  EXPECT_TRUE(fails_with(
      backend_.call("read_registers", read_args(3, 300, c.late_count)),
      "Read holding registers failed: no answer within " + std::to_string(limit_.count()) + " ms"));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 40, c.next_count)),
                      Json(counting(40, c.next_count))));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 44, 4)), {44, 45, 46, 47}));
}

INSTANTIATE_TEST_SUITE_P(Cases, LateAnswerTest,
                         ::testing::Values(LateAnswerCase{"TcpEqualCounts", "libmodbus_tcp", 4, 4},
                                           LateAnswerCase{"RtuEqualCounts", "libmodbus_rtu", 2, 2},
                                           LateAnswerCase{"RtuDifferentCounts", "libmodbus_rtu", 4, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClosedSocketTest, APeerThatClosesGivesTheTransportErrorAndTheNextRequestOpensTheLinkAgain) {
  Backend backend;
  const auto peer = filled_libmodbus_tcp();
  peer->set_behaviour([](const PeerRequest& request) {
    return request.address == 3200 ? PeerReply::close() : PeerReply::normal();
  });
  const auto id = open_link(backend, "connect_tcp", tcp_args(peer->port()));
  EXPECT_TRUE(fails_with(backend.call("read_registers", read_args(3, 3200, 1)),
                         "Read holding registers failed: connection closed by peer"));
  EXPECT_TRUE(answers(backend.call("read_registers", read_args(3, 0, 1)), {0}));
  EXPECT_TRUE(answers(backend.call("write_single_coil", {{"address", 0}, {"value", true}}), nullptr));
  auto listed = backend.call("list_connections");
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1U);
  EXPECT_EQ((*listed)[0]["id"], id);
  EXPECT_EQ((*listed)[0]["status"], "connected");
  EXPECT_TRUE(answers(backend.call("get_connection_status"), "connected"));
  EXPECT_TRUE(answers(backend.call("disconnect"), nullptr));
  EXPECT_TRUE(answers(backend.call("list_connections"), Json::array()));
}

// A raw peer that answers each read with the registers' own addresses.
auto counting_peer(std::uint16_t port = 0) {
  return RawTcpPeer::start([](const Frame& request) { return RawAnswer{{counting_answer(request)}}; }, port);
}

// A device that goes away and comes back on the same port (it rebooted, a gateway dropped the idle link):
// while it is gone every request fails with the connect's text, and the link, by the same id and with the
// same details, works again once it is back.
TEST(ClosedSocketTest, ALinkWhoseDeviceWentAwayWorksAgainOnceItIsBack) {
  Backend backend;
  auto started = counting_peer();
  ASSERT_TRUE(started) << started.error();
  auto peer = std::move(*started);
  const std::uint16_t port = peer->port();
  const auto other = filled_libmodbus_tcp();
  const auto id = open_link(backend, "connect_tcp", tcp_args(port));
  EXPECT_TRUE(answers(backend.call("read_registers", read_args(3, 10, 2)), {10, 11}));
  const auto listed_before = backend.call("list_connections");

  peer.reset();
  const auto other_id = open_link(backend, "connect_tcp", tcp_args(other->port()));
  EXPECT_TRUE(fails_with(backend.call("read_registers", read_args(3, 10, 2, id)),
                         "Read holding registers failed: Connection refused"));
  EXPECT_TRUE(
      fails_with(backend.call("write_single_register", {{"address", 3}, {"value", 4}, {"connectionId", id}}),
                 "Write register failed: Connection refused"));
  EXPECT_TRUE(answers(backend.call("read_registers", read_args(3, 5, 1, other_id)), {5}));

  started = counting_peer(port);
  ASSERT_TRUE(started) << started.error();
  peer = std::move(*started);
  EXPECT_TRUE(answers(backend.call("read_registers", read_args(3, 20, 2, id)), {20, 21}));
  EXPECT_TRUE(answers(
      backend.call("write_single_register", {{"address", 3}, {"value", 4}, {"connectionId", id}}), nullptr));
  EXPECT_EQ(peer->connections_accepted(), 1U);

  // Dropped by the device while idle: the next request opens it again without failing.
  peer->end_connections(RawAnswer::Then::reset);
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_TRUE(answers(backend.call("read_registers", read_args(3, 30, 1, id)), {30}));
  EXPECT_EQ(peer->connections_accepted(), 2U);
  // Listed as before under the same id, once the other link is gone.
  ASSERT_TRUE(answers(backend.call("disconnect", {{"connectionId", other_id}}), nullptr));
  EXPECT_TRUE(answers(backend.call("list_connections"), *listed_before));
}

// Two requesters share a link to a device that closes the connection after every answer: every read is
// answered, although the device often ends the connection just as the next request goes out.
TEST(ClosedSocketTest, TwoRequestersOnALinkToADeviceThatClosesAfterEachAnswerGetEveryAnswer) {
  Backend backend;
  auto started = RawTcpPeer::start(test_peers::answer_then_close);
  ASSERT_TRUE(started) << started.error();
  const auto peer = std::move(*started);
  const auto id = open_link(backend, "connect_tcp", tcp_args(peer->port()));
  std::mutex failures_mutex;
  std::vector<std::string> failures;
  const auto requester = [&](std::uint16_t first) {
    for (std::uint16_t address = first; address < first + 100; ++address) {
      auto read = backend.call("read_registers", read_args(3, address, 1, id));
      if (read.ok() && *read == Json::array({address})) continue;
      const std::lock_guard lock(failures_mutex);
      failures.push_back(read.ok() ? "other words" : read.error());
    }
  };
  std::thread other(requester, 1000);
  requester(0);
  other.join();
  EXPECT_TRUE(failures.empty()) << failures.size() << " of 200 reads failed, the first with: " << failures[0];
}

// A listener on `port` whose accept queue is full: the handshakes of further connects are dropped, as a
// device that is switched off drops them.
struct FullListener {
  modbus::UniqueFd listener;
  std::vector<modbus::UniqueFd> queued;
};

std::optional<FullListener> full_listener_on(std::uint16_t port) {
  FullListener full{modbus::UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), {}};
  const int on = 1;
  const auto address = test_peers::loopback_address(port);
  if (!full.listener.valid() ||
      ::setsockopt(full.listener.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      ::bind(full.listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(full.listener.get(), 0) != 0) {
    return std::nullopt;
  }
  for (int i = 0; i < 2; ++i) {
    full.queued.emplace_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    (void)::connect(full.queued.back().get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  std::this_thread::sleep_for(milliseconds(50));
  return full;
}

// The device went away and its address no longer completes a handshake: opening the link again is part of
// the request and ends within the request's limit, so other links wait no longer than for a silent device.
TEST(ClosedSocketTest, OpeningALinkAgainToADeviceThatIsOffEndsWithinTheRequestsLimit) {
  Backend backend;
  auto started = counting_peer();
  ASSERT_TRUE(started) << started.error();
  auto peer = std::move(*started);
  const std::uint16_t port = peer->port();
  const auto other = filled_libmodbus_tcp();
  const auto id = open_link(backend, "connect_tcp", tcp_args(port));
  const auto other_id = open_link(backend, "connect_tcp", tcp_args(other->port()));
  peer.reset();
  const auto off = full_listener_on(port);
  ASSERT_TRUE(off);
  const auto limit = modbus::tcp::kDefaultRequestTimeout;

  for (int round = 0; round < 2; ++round) {
    const auto [stuck_result, stuck_took, waiting_result, waiting_took] =
        read_beside(backend, read_args(3, 10, 2, id), other_id);

    EXPECT_TRUE(fails_with(stuck_result, "Read holding registers failed: no connection within " +
                                             std::to_string(limit.count()) + " ms"))
        << "round " << round;
    EXPECT_LT(stuck_took, limit + kSlack) << "round " << round;
    EXPECT_TRUE(answers(waiting_result, {5})) << "round " << round;
    EXPECT_LT(waiting_took, limit - milliseconds(100) + kSlack) << "round " << round;
  }
}

// The answer to the first read comes in two pieces, the second after the read's limit, while the next read
// waits: that read and the ones after it get their own answers.
TEST(ClosedSocketTest, TheTailOfAnAnswerCutOffByTheLimitIsNeverTakenForTheNextAnswer) {
  Backend backend;
  auto first = std::make_shared<std::atomic<bool>>(true);
  auto started = RawTcpPeer::start([first](const Frame& request) {
    const Frame whole = counting_answer(request);
    if (!first->exchange(false)) return RawAnswer{{whole}};
    return RawAnswer{{Frame(whole.begin(), whole.begin() + 9), Frame(whole.begin() + 9, whole.end())},
                     modbus::tcp::kDefaultRequestTimeout + milliseconds(150)};
  });
  ASSERT_TRUE(started) << started.error();
  const auto peer = std::move(*started);
  open_link(backend, "connect_tcp", tcp_args(peer->port()));
  // Read as a header, its tail would give the MBAP length 26368.
  EXPECT_TRUE(fails_with(backend.call("read_registers", read_args(3, 0x66FE, 4)),
                         "Read holding registers failed: incomplete answer (9 bytes) within " +
                             std::to_string(modbus::tcp::kDefaultRequestTimeout.count()) + " ms"));
  EXPECT_TRUE(answers(backend.call("read_registers", read_args(3, 40, 2)), {40, 41}));
  EXPECT_TRUE(answers(backend.call("read_registers", read_args(3, 50, 2)), {50, 51}));
}

// A logging session on a link whose device goes away polls on through the failed reads and stores values
// again by itself once the device is back.
TEST(ClosedSocketTest, ALoggingSessionCarriesOnOnceTheDeviceIsBack) {
  Backend backend;
  const auto points = [&] {
    const auto events = backend.events();
    return static_cast<std::size_t>(std::count_if(
        events.begin(), events.end(), [](const auto& event) { return event.name == "log_data_point"; }));
  };
  const auto serve = [](const Frame& request) { return RawAnswer{{counting_answer(request)}}; };
  auto started = RawTcpPeer::start(serve);
  ASSERT_TRUE(started) << started.error();
  auto peer = std::move(*started);
  const std::uint16_t port = peer->port();
  const auto id = open_link(backend, "connect_tcp", tcp_args(port));
  const auto session = backend.call(
      "start_logging",
      {{"connectionId", id},
       {"registers",
        Json::array({{{"address", 7}, {"function_code", 3}, {"data_type", "UInt16"}, {"label", "v"}}})},
       {"intervalMs", 20},
       {"sessionName", "across a reboot"}});
  ASSERT_TRUE(session) << session.error();
  ASSERT_TRUE(backend.wait_for_events("log_data_point", 3));

  peer.reset();
  std::this_thread::sleep_for(milliseconds(300));
  const auto while_gone = points();
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_EQ(points(), while_gone);

  started = RawTcpPeer::start(serve, port);
  ASSERT_TRUE(started) << started.error();
  peer = std::move(*started);
  EXPECT_TRUE(backend.wait_for_events("log_data_point", while_gone + 3, std::chrono::seconds(10)));
  EXPECT_TRUE(answers(backend.call("stop_logging", {{"sessionId", *session}}), nullptr));
  EXPECT_EQ(backend.events().back().payload["raw_value"], 7);
}

}  // namespace
}  // namespace korvane::connection_tests
