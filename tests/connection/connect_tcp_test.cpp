// connect_tcp through the dispatcher: the address forms it takes and refuses, connect failures and limits.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>

#include "command_peers.hpp"
#include "loopback_address.hpp"
#include "modbus/unique_fd.hpp"

namespace korvane::connection_tests {
namespace {

using Clock = std::chrono::steady_clock;
using modbus::UniqueFd;

// A socket bound to a loopback address; with `backlog` -1 it does not listen, so its port refuses.
struct Listener {
  UniqueFd fd;
  std::uint16_t port = 0;
};

std::optional<Listener> listen_on(int family, int backlog) {
  Listener listener{UniqueFd(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0))};
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (family == AF_INET6) {
    auto& address = reinterpret_cast<sockaddr_in6&>(storage);
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    length = sizeof address;
  } else {
    auto& address = reinterpret_cast<sockaddr_in&>(storage);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof address;
  }
  auto* address = reinterpret_cast<sockaddr*>(&storage);
  if (!listener.fd.valid() || ::bind(listener.fd.get(), address, length) != 0 ||
      ::getsockname(listener.fd.get(), address, &length) != 0) {
    return std::nullopt;
  }
  listener.port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(storage).sin6_port
                                           : reinterpret_cast<sockaddr_in&>(storage).sin_port);
  if (backlog >= 0 && ::listen(listener.fd.get(), backlog) != 0) return std::nullopt;
  return listener;
}

Json connect_args(const std::string& ip, std::uint16_t port, std::uint8_t unit = 1) {
  return {{"ip", ip}, {"port", port}, {"slaveId", unit}};
}

class ConnectTcpTest : public ::testing::Test {
 protected:
  void expect_nothing_registered() {
    EXPECT_TRUE(answers(backend_.call("list_connections"), Json::array()));
    EXPECT_TRUE(answers(backend_.call("get_connection_status"), "disconnected"));
  }

  Backend backend_;
};

TEST_F(ConnectTcpTest, OnlyNumericAddressesAreTaken) {
  const auto peer = filled_libmodbus_tcp();
  const std::string not_an_address[] = {"localhost",
                                        "::1",
                                        "[::1",
                                        "::1]",
                                        " 127.0.0.1",
                                        "127.0.0.1 ",
                                        "127.0.0.1:502",
                                        "127.1",
                                        "127.0.0.256",
                                        "127.0.0.01",
                                        "",
                                        "[]",
                                        "[127.0.0.1]",
                                        "[::1]:502",
                                        "0x7f.0.0.1",
                                        "[ ::1]",
                                        std::string("127.0.0.1\0", 10)};
  for (const auto& ip : not_an_address) {
    EXPECT_TRUE(fails_with(backend_.call("connect_tcp", connect_args(ip, peer->port())),
                           "Invalid address: invalid socket address syntax"))
        << "ip " << Json(ip);
  }
  expect_nothing_registered();
  EXPECT_EQ(peer->requests_received(), 0U);
}

TEST_F(ConnectTcpTest, ABracketedIpv6AddressConnects) {
  auto listener = listen_on(AF_INET6, 4);
  if (!listener) GTEST_SKIP() << "no IPv6 loopback here";
  const auto id = open_link(backend_, "connect_tcp", connect_args("[::1]", listener->port, 7));
  const Json info{{"id", id},
                  {"conn_type", "tcp"},
                  {"details", "[::1]:" + std::to_string(listener->port)},
                  {"slave_id", 7},
                  {"status", "connected"}};
  EXPECT_TRUE(answers(backend_.call("list_connections"), Json::array({info})));
}

TEST_F(ConnectTcpTest, ARefusedConnectionIsTheSystemsText) {
  const auto closed = listen_on(AF_INET, -1);
  ASSERT_TRUE(closed);
  for (const std::uint16_t port : {std::uint16_t{0}, closed->port}) {
    EXPECT_TRUE(fails_with(backend_.call("connect_tcp", connect_args("127.0.0.1", port)),
                           "Connection failed: Connection refused"))
        << "port " << port;
  }
  expect_nothing_registered();
}

// A listener whose accept queue is full drops further handshakes, so the connect hangs until our limit.
TEST_F(ConnectTcpTest, AHandshakeThatNeverCompletesEndsAtTheConnectLimit) {
  auto listener = listen_on(AF_INET, 0);
  ASSERT_TRUE(listener);
  std::vector<UniqueFd> queued;
  const auto address = test_peers::loopback_address(listener->port);
  for (int i = 0; i < 2; ++i) {
    queued.emplace_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    (void)::connect(queued.back().get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  const auto start = Clock::now();
  auto result = backend_.call("connect_tcp", connect_args("127.0.0.1", listener->port));
  const auto took = Clock::now() - start;
  EXPECT_TRUE(fails_with(result, "Connection failed: no connection within 3000 ms"));
  EXPECT_GE(took, std::chrono::milliseconds(3000));
  EXPECT_LT(took, std::chrono::milliseconds(3800));
  expect_nothing_registered();
}

TEST_F(ConnectTcpTest, AFailedConnectLeavesTheCurrentLinkCurrent) {
  const auto peer = filled_libmodbus_tcp();
  const auto id = open_link(backend_, "connect_tcp", tcp_args(peer->port()));
  EXPECT_FALSE(backend_.call("connect_tcp", connect_args("localhost", peer->port())));
  EXPECT_FALSE(backend_.call("connect_tcp", connect_args("127.0.0.1", 0)));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 7, 1)), {7}));
  auto listed = backend_.call("list_connections");
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1U);
  EXPECT_EQ((*listed)[0]["id"], id);
}

// No unit id is refused: each is stored as given and addresses every request of the link.
TEST_F(ConnectTcpTest, EveryUnitIdIsStoredAndAddressed) {
  const auto peer = filled_libmodbus_tcp();
  std::vector<std::uint8_t> seen;
  std::mutex seen_mutex;
  peer->set_behaviour([&](const test_peers::PeerRequest& request) {
    const std::lock_guard lock(seen_mutex);
    seen.push_back(request.unit);
    return test_peers::PeerReply::normal();
  });
  for (const std::uint8_t unit : {0, 248, 255}) {
    const auto id = open_link(backend_, "connect_tcp", tcp_args(peer->port(), unit));
    EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 9, 1)), {9}));
    auto listed = backend_.call("list_connections");
    ASSERT_TRUE(listed);
    for (const auto& info : *listed) {
      if (info["id"] == id) {
        EXPECT_EQ(info["slave_id"], unit);
      }
    }
  }
  const std::lock_guard lock(seen_mutex);
  EXPECT_EQ(seen, (std::vector<std::uint8_t>{0, 248, 255}));
}

}  // namespace
}  // namespace korvane::connection_tests
