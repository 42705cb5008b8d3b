#pragma once

#include <sys/socket.h>

#include <string_view>

#include "util/result.hpp"

namespace korvane::connection {

struct SocketAddress {
  sockaddr_storage storage{};
  socklen_t length = 0;

  const sockaddr& get() const { return reinterpret_cast<const sockaddr&>(storage); }
};

// "a.b.c.d:port" or "[ipv6]:port", numeric only: no name is looked up, no blank is allowed, and the
// port is decimal digits up to 65535.
Result<SocketAddress> parse_socket_address(std::string_view text);

}  // namespace korvane::connection
