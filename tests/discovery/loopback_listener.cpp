#include "loopback_listener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace korvane::testing {
namespace {

constexpr int kMostFillers = 16;

std::string system_error(const std::string& what) {
  return what + ": " + std::system_category().message(errno);
}

sockaddr_in socket_address(const std::string& address, std::uint16_t port) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  ::inet_pton(AF_INET, address.c_str(), &target.sin_addr);
  return target;
}

Result<int> listen_on(const std::string& address, std::uint16_t port, int backlog) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Err{system_error("socket")};
  const auto target = socket_address(address, port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 ||
      ::listen(fd, backlog) != 0) {
    auto failure = system_error("listen on " + address + ":" + std::to_string(port));
    ::close(fd);
    return Err{std::move(failure)};
  }
  return fd;
}

std::uint16_t bound_port(int fd) {
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  return ntohs(bound.sin_port);
}

}  // namespace

Result<LoopbackListener> LoopbackListener::never_answering(const std::string& address, std::uint16_t port) {
  auto fd = listen_on(address, port, SOMAXCONN);
  if (!fd) return Err{fd.error()};
  return LoopbackListener(*fd, bound_port(*fd));
}

Result<LoopbackListener> LoopbackListener::full_backlog(const std::string& address, std::uint16_t port) {
  auto fd = listen_on(address, port, 0);
  if (!fd) return Err{fd.error()};
  LoopbackListener listener(*fd, bound_port(*fd));
  if (auto filled = listener.fill_backlog(address); !filled) return Err{filled.error()};
  return listener;
}

std::size_t LoopbackListener::queued() const {
  // Of a listening socket, the kernel tells the length of its accept queue in this field.
  tcp_info info{};
  socklen_t length = sizeof info;
  if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return 0;
  return info.tcpi_unacked;
}

// Connects until one connect no longer completes: from then on the kernel drops every new handshake.
Status<> LoopbackListener::fill_backlog(const std::string& address) {
  const auto target = socket_address(address, port_);
  while (fillers_.size() < kMostFillers) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Err{system_error("socket")};
    fillers_.push_back(fd);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) continue;
    if (errno != EINPROGRESS) return Err{system_error("connect")};
    pollfd entry{fd, POLLOUT, 0};
    if (::poll(&entry, 1, 200) == 0) return ok();
  }
  return Err{std::string("the backlog did not fill up")};
}

LoopbackListener::LoopbackListener(LoopbackListener&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), port_(other.port_), fillers_(std::move(other.fillers_)) {}

LoopbackListener::~LoopbackListener() {
  for (const int fd : fillers_)
    ::close(fd);
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace korvane::testing
