#include "modbus/tcp.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>

#include <cerrno>
#include <string>

#include "modbus/fd_stream.hpp"
#include "modbus/tcp_link.hpp"

namespace korvane::modbus::tcp {
namespace {

Error os_error(int error) {
  return Error::transport(system_text(error));
}

// Waits for a non-blocking connect to finish; its outcome comes from SO_ERROR.
Status finish_connect(int fd, std::chrono::milliseconds timeout) {
  const Deadline deadline = Clock::now() + timeout;
  while (true) {
    const int left = poll_timeout_ms(deadline);
    if (left <= 0) {
      return Err{Error::timeout("no connection within " + std::to_string(timeout.count()) + " ms")};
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

}  // namespace

Result<Client> connect(const sockaddr& address, socklen_t address_length, std::uint8_t unit,
                       std::chrono::milliseconds connect_timeout) {
  UniqueFd socket(::socket(address.sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!socket.valid()) return Err{os_error(errno)};
  if (::connect(socket.get(), &address, address_length) != 0) {
    if (errno != EINPROGRESS) return Err{os_error(errno)};
    if (auto connected = finish_connect(socket.get(), connect_timeout); !connected) {
      return Err{connected.take_error()};
    }
  }
  return attach(std::move(socket), unit);
}

Client attach(UniqueFd socket, std::uint8_t unit) {
  // Requests are single small writes waiting for an answer: never hold them back.
  const int on = 1;
  ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return Client(
      std::make_unique<TcpLink>(std::make_unique<FdStream>(std::move(socket), FdStream::Kind::socket)), unit,
      kDefaultRequestTimeout);
}

}  // namespace korvane::modbus::tcp
