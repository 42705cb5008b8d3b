// Connecting with a time limit, and the socket's life with the client.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "loopback_address.hpp"
#include "modbus/tcp.hpp"

namespace korvane::modbus_tests {
namespace {

using modbus::ErrorKind;
using modbus::UniqueFd;

// A listening socket on 127.0.0.1 at a free port.
struct Listener {
  // Port 0 in the address makes bind pick a free port, and getsockname writes the chosen port back
  // into address, so connect must not run before this constructor is done.
  explicit Listener(int backlog)
      : fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), address(test_peers::loopback_address(0)) {
    EXPECT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length);
    EXPECT_EQ(::listen(fd.get(), backlog), 0);
  }
  modbus::Result<modbus::Client> connect(std::chrono::milliseconds timeout) const {
    return modbus::tcp::connect(reinterpret_cast<const sockaddr&>(address), sizeof address, 1, timeout);
  }

  UniqueFd fd;
  sockaddr_in address;
};

TEST(TcpConnect, RefusedConnectionGivesTheSystemText) {
  sockaddr_in address{};
  {
    // The inner block closes the listener but keeps its address, so the connect below reaches a
    // port where nothing listens any more and is refused instead of running into the 3 s limit.
    const Listener closed(1);
    address = closed.address;
  }
  auto client = modbus::tcp::connect(reinterpret_cast<const sockaddr&>(address), sizeof address, 1,
                                     std::chrono::seconds(3));
  ASSERT_FALSE(client);
  EXPECT_EQ(client.error().kind, ErrorKind::transport);
  EXPECT_EQ(client.error().message, "Connection refused");
}

// A listener whose accept queue is full drops further handshakes, so the connect has to give up.
TEST(TcpConnect, ConnectEndsWithinItsTimeLimit) {
  const Listener full(0);
  std::vector<modbus::Client> queued;
  // Nothing here accepts, so finished handshakes stay in the queue. Linux still leaves room for
  // one at backlog 0, so an early attempt succeeds and a later one times out; eight attempts are
  // the upper bound.
  for (int i = 0; i < 8; ++i) {
    auto attempt = full.connect(std::chrono::milliseconds(200));
    if (attempt) {
      queued.push_back(std::move(attempt).value());
      continue;
    }
    EXPECT_EQ(attempt.error().kind, ErrorKind::timeout);
    EXPECT_EQ(attempt.error().message, "no connection within 200 ms");
    return;
  }
  FAIL() << "the accept queue never filled";
}

TEST(TcpConnect, ClientStartsWithTheDefaultTimeLimitAndClosesItsSocket) {
  const Listener listener(4);
  auto client = listener.connect(std::chrono::seconds(3));
  ASSERT_TRUE(client) << client.error().message;
  // The 3 s given to connect limit the connecting alone; the client's own time limit is still 1000
  // ms.
  EXPECT_EQ(client->timeout(), std::chrono::milliseconds(1000));
  EXPECT_EQ(client->slave(), 1);
  // The kernel completes the handshake from the backlog, so connect could succeed before this
  // accept and one thread is enough.
  const UniqueFd accepted(::accept(listener.fd.get(), nullptr, nullptr));
  ASSERT_TRUE(accepted.valid());
  { const auto gone = std::move(client).value(); }
  char byte = 0;
  // A read of 0 bytes is end of stream: it shows that destroying the moved-out client closed its
  // socket.
  EXPECT_EQ(::read(accepted.get(), &byte, 1), 0);
}

}  // namespace
}  // namespace korvane::modbus_tests
