#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>

namespace korvane::test_peers {

// 127.0.0.1 at `port` (0: any free port, for a listener), where every peer listens.
inline sockaddr_in loopback_address(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace korvane::test_peers
