// A TCP client that opens its connection again: after the device closed, reset, hung or forgot it, and after
// a time-out cut an answer off, whose tail must never be read as the next answer.

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>

#include "loopback_address.hpp"
#include "modbus/tcp.hpp"
#include "peer_harness.hpp"
#include "raw_tcp_peer.hpp"

namespace korvane::modbus_tests {
namespace {

using modbus::ErrorKind;
using test_peers::counting_answer;
using test_peers::Frame;
using test_peers::RawAnswer;
using test_peers::RawTcpPeer;
using Then = RawAnswer::Then;

constexpr std::chrono::seconds kConnectLimit{3};

std::unique_ptr<RawTcpPeer> start_peer(test_peers::RawScript script, std::uint16_t port = 0) {
  auto peer = RawTcpPeer::start(std::move(script), port);
  if (!peer) ADD_FAILURE() << "raw peer: " << peer.error();
  return std::move(peer).value();
}

// Answers every request normally.
RawAnswer counting(const Frame& request) {
  return {{counting_answer(request)}};
}

modbus::Client reopening_client(std::uint16_t port) {
  const auto address = test_peers::loopback_address(port);
  auto client = modbus::tcp::connect_reopening(reinterpret_cast<const sockaddr&>(address), sizeof address, 1,
                                               kConnectLimit);
  if (!client) ADD_FAILURE() << "connect: " << client.error().message;
  client->set_timeout(kTestTimeout);
  return std::move(client).value();
}

::testing::AssertionResult reads_counting(modbus::Client& client, std::uint16_t address) {
  auto words = client.read_holding_registers(address, 4);
  if (!words) return ::testing::AssertionFailure() << "failed with: " << words.error().message;
  const std::vector<std::uint16_t> expected{address, static_cast<std::uint16_t>(address + 1),
                                            static_cast<std::uint16_t>(address + 2),
                                            static_cast<std::uint16_t>(address + 3)};
  if (*words != expected) return ::testing::AssertionFailure() << "read other words";
  return ::testing::AssertionSuccess();
}

// The first answer comes in two pieces, the second after the request's limit; the next request, sent at
// once, gets its own answer over a connection opened again.
TEST(TcpReopen, TheTailOfAnAnswerCutOffByTheTimeLimitIsNeverTakenForTheNext) {
  bool first = true;
  const auto peer = start_peer([&](const Frame& request) {
    if (!std::exchange(first, false)) return counting(request);
    const Frame whole = counting_answer(request);
    return RawAnswer{{Frame(whole.begin(), whole.begin() + 9), Frame(whole.begin() + 9, whole.end())},
                     kTestTimeout + std::chrono::milliseconds(100)};
  });
  auto client = reopening_client(peer->port());
  // Its tail, read as a header, would give the MBAP length 0x6700.
  auto cut = client.read_holding_registers(0x66FE, 4);
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().kind, ErrorKind::timeout);
  EXPECT_EQ(cut.error().message, "incomplete answer (9 bytes) within 500 ms");
  EXPECT_TRUE(reads_counting(client, 40));
  EXPECT_TRUE(reads_counting(client, 44));
  EXPECT_EQ(peer->connections_accepted(), 2U);
}

// The device ends the connection while the link is idle: the next request opens it again and is answered.
TEST(TcpReopen, AConnectionThatTheDeviceEndedWhileIdleIsOpenedAgainByTheNextRequest) {
  for (const Then how : {Then::close, Then::reset}) {
    SCOPED_TRACE(how == Then::close ? "closed" : "reset");
    const auto peer = start_peer(counting);
    auto client = reopening_client(peer->port());
    EXPECT_TRUE(reads_counting(client, 0));
    peer->end_connections(how);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(reads_counting(client, 4));
    EXPECT_TRUE(client.write_single_register(9, 7));
    EXPECT_EQ(peer->connections_accepted(), 2U);
    EXPECT_EQ(peer->requests_received(), 3U);
  }
}

// The device ends the connection at a request: that request fails with what the socket says, the next one
// opens the connection again.
TEST(TcpReopen, AConnectionEndedAtARequestIsOpenedAgainByTheNextOne) {
  struct Case {
    Then how;
    std::string message;
  };
  for (const auto& c :
       {Case{Then::close, "connection closed by peer"}, Case{Then::reset, "Connection reset by peer"}}) {
    SCOPED_TRACE(c.message);
    bool first = true;
    const auto peer = start_peer([&](const Frame& request) {
      return std::exchange(first, false) ? RawAnswer{{}, {}, c.how} : counting(request);
    });
    auto client = reopening_client(peer->port());
    auto failed = client.read_holding_registers(0, 4);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, ErrorKind::transport);
    EXPECT_EQ(failed.error().message, c.message);
    EXPECT_TRUE(reads_counting(client, 8));
    EXPECT_EQ(peer->connections_accepted(), 2U);
  }
}

// The device ends a connection that served it before just as the next request goes out, as a device that
// closes after every answer does: that request goes out once more on a fresh connection and is answered.
TEST(TcpReopen, ARequestThatFindsAServedConnectionEndedIsSentOnceMoreOnAFreshOne) {
  for (const Then how : {Then::close, Then::reset}) {
    SCOPED_TRACE(how == Then::close ? "closed" : "reset");
    int request_number = 0;
    const auto peer = start_peer([&](const Frame& request) {
      return ++request_number == 2 ? RawAnswer{{}, {}, how} : counting(request);
    });
    auto client = reopening_client(peer->port());
    EXPECT_TRUE(reads_counting(client, 0));
    EXPECT_TRUE(reads_counting(client, 4));
    EXPECT_EQ(peer->requests_received(), 3U);
    EXPECT_EQ(peer->connections_accepted(), 2U);
  }
}

// Sent again only once, and never once any byte of its answer came: the request fails with the text of
// what ended it, and the next request is answered.
TEST(TcpReopen, ARequestIsSentAgainOnlyOnceAndNeverAfterPartOfItsAnswer) {
  struct Case {
    const char* name;
    std::function<RawAnswer(int request_number, const Frame& request)> script;
    std::size_t requests;  // received until the failed request ended
  };
  const std::vector<Case> cases{
      {"part of the answer came",
       [](int n, const Frame& request) {
         const Frame whole = counting_answer(request);
         return n == 2 ? RawAnswer{{Frame(whole.begin(), whole.begin() + 9)}, {}, Then::close}
                       : counting(request);
       },
       2},
      {"the fresh connection ended it too",
       [](int n, const Frame& request) {
         return n == 2 || n == 3 ? RawAnswer{{}, {}, Then::close} : counting(request);
       },
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int request_number = 0;
    const auto peer = start_peer([&](const Frame& request) { return c.script(++request_number, request); });
    auto client = reopening_client(peer->port());
    EXPECT_TRUE(reads_counting(client, 0));
    auto failed = client.read_holding_registers(4, 4);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, ErrorKind::transport);
    EXPECT_EQ(failed.error().message, "connection closed by peer");
    EXPECT_EQ(peer->requests_received(), c.requests);
    EXPECT_TRUE(reads_counting(client, 8));
  }
}

// The device stops answering on its connection and still takes new ones: the request that finds it so runs
// out of time, and the next one opens a fresh connection and is answered.
TEST(TcpReopen, AConnectionOnWhichTheDeviceFellSilentIsOpenedAgainByTheNextRequest) {
  const auto peer = start_peer(counting);
  auto client = reopening_client(peer->port());
  EXPECT_TRUE(reads_counting(client, 0));
  peer->end_connections(Then::hang);
  auto silent = client.read_holding_registers(4, 4);
  ASSERT_FALSE(silent);
  EXPECT_EQ(silent.error().message, "no answer within 500 ms");
  EXPECT_TRUE(reads_counting(client, 8));
  EXPECT_TRUE(client.write_single_register(9, 7));
  EXPECT_EQ(peer->connections_accepted(), 2U);
}

// A device switched off and on while the link was idle has forgotten the connection, sent nothing, and
// resets it at the first request: that request goes out again on a fresh connection.
TEST(TcpReopen, ADeviceRestartedWhileTheLinkWasIdleAnswersTheFirstRequest) {
  if (!RawTcpPeer::can_forget()) GTEST_SKIP() << "dropping a connection without a word needs CAP_NET_ADMIN";
  auto peer = start_peer(counting);
  const std::uint16_t port = peer->port();
  auto client = reopening_client(port);
  EXPECT_TRUE(reads_counting(client, 0));
  peer->end_connections(Then::forget);
  peer.reset();
  peer = start_peer(counting, port);
  EXPECT_TRUE(reads_counting(client, 4));
  EXPECT_EQ(peer->connections_accepted(), 1U);
  EXPECT_EQ(peer->requests_received(), 1U);
}

// While the device is gone each request tries one connect and fails with its text; once the device is back
// the link works again.
TEST(TcpReopen, WhileTheDeviceIsGoneEachRequestFailsWithTheConnectsText) {
  auto peer = start_peer(counting);
  const std::uint16_t port = peer->port();
  auto client = reopening_client(port);
  EXPECT_TRUE(reads_counting(client, 0));
  peer.reset();
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto failed = client.read_holding_registers(0, 4);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, ErrorKind::transport);
    EXPECT_EQ(failed.error().message, "Connection refused");
  }
  peer = start_peer(counting, port);
  EXPECT_TRUE(reads_counting(client, 12));
  EXPECT_EQ(peer->connections_accepted(), 1U);
}

}  // namespace
}  // namespace korvane::modbus_tests
