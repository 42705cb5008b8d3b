#include "modbus/tcp.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "modbus/fd_stream.hpp"
#include "modbus/tcp_link.hpp"

namespace korvane::modbus::tcp {
namespace {

Error os_error(int error) {
  return Error::transport(system_text(error));
}

// Waits until the deadline for a non-blocking connect to finish; its outcome comes from SO_ERROR. Running
// out of time names `limit`.
Status finish_connect(int fd, std::chrono::milliseconds limit, Deadline deadline) {
  while (true) {
    const int left = poll_timeout_ms(deadline);
    if (left <= 0) {
      return Err{Error::timeout("no connection within " + std::to_string(limit.count()) + " ms")};
    }
    pollfd entry{fd, POLLOUT, 0};
    const int ready = ::poll(&entry, 1, left);
    if (ready < 0 && errno != EINTR) return Err{os_error(errno)};
    if (ready > 0) break;
  }
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return Err{os_error(errno)};
  if (error != 0) return Err{os_error(error)};
  return ok();
}

// A connected socket, by the deadline.
Result<UniqueFd> open_socket(const sockaddr& address, socklen_t address_length,
                             std::chrono::milliseconds limit, Deadline deadline) {
  UniqueFd socket(::socket(address.sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!socket.valid()) return Err{os_error(errno)};
  if (::connect(socket.get(), &address, address_length) != 0) {
    if (errno != EINPROGRESS) return Err{os_error(errno)};
    if (auto connected = finish_connect(socket.get(), limit, deadline); !connected)
      return Err{connected.take_error()};
  }
  return socket;
}

Result<UniqueFd> open_socket(const sockaddr& address, socklen_t address_length,
                             std::chrono::milliseconds timeout) {
  return open_socket(address, address_length, timeout, Clock::now() + timeout);
}

std::unique_ptr<ByteStream> socket_stream(UniqueFd socket) {
  // Requests are single small writes waiting for an answer: never hold them back.
  const int on = 1;
  ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return std::make_unique<FdStream>(std::move(socket), FdStream::Kind::socket);
}

}  // namespace

Result<Client> connect(const sockaddr& address, socklen_t address_length, std::uint8_t unit,
                       std::chrono::milliseconds connect_timeout) {
  auto socket = open_socket(address, address_length, connect_timeout);
  if (!socket) return Err{socket.take_error()};
  return attach(std::move(*socket), unit);
}

Result<Client> connect_reopening(const sockaddr& address, socklen_t address_length, std::uint8_t unit,
                                 std::chrono::milliseconds connect_timeout) {
  auto socket = open_socket(address, address_length, connect_timeout);
  if (!socket) return Err{socket.take_error()};
  sockaddr_storage kept{};
  std::memcpy(&kept, &address, std::min<std::size_t>(address_length, sizeof kept));
  Reconnect reconnect = [kept, address_length,
                         connect_timeout](const Wait& request) -> Result<std::unique_ptr<ByteStream>> {
    auto reopened = open_socket(reinterpret_cast<const sockaddr&>(kept), address_length,
                                std::min(connect_timeout, request.timeout),
                                std::min(Clock::now() + connect_timeout, request.deadline));
    if (!reopened) return Err{reopened.take_error()};
    return socket_stream(std::move(*reopened));
  };
  return Client(std::make_unique<TcpLink>(socket_stream(std::move(*socket)), std::move(reconnect)), unit,
                kDefaultRequestTimeout);
}

Client attach(UniqueFd socket, std::uint8_t unit) {
  return Client(std::make_unique<TcpLink>(socket_stream(std::move(socket))), unit, kDefaultRequestTimeout);
}

}  // namespace korvane::modbus::tcp
