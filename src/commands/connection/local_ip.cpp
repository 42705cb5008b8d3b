/*
 * Finds the machine's outgoing IPv4 address by letting the kernel choose a route for a UDP socket
 * and then reading the address it bound. The steps build on each other: bind, connect,
 * getsockname. A failing step returns the system's error text behind its own prefix.
 */
#include "commands/connection/local_ip.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <system_error>

#include "modbus/unique_fd.hpp"

namespace korvane::connection {
namespace {

// A well-known public address, only ever the target of connect() on a UDP socket: nothing is sent to it.
constexpr char kRouteProbeAddress[] = "8.8.8.8";
constexpr std::uint16_t kRouteProbePort = 80;

std::string system_error(const char* what_failed) {
  return std::string(what_failed) + ": " + std::error_code(errno, std::system_category()).message();
}

sockaddr_in ipv4_address(const char* dotted, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Socket addresses hold the port in network byte order, hence htons.
  address.sin_port = htons(port);
  ::inet_pton(AF_INET, dotted, &address.sin_addr);
  return address;
}

}  // namespace

Result<std::string> get_local_ip() {
  const modbus::UniqueFd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  const sockaddr_in any = ipv4_address("0.0.0.0", 0);
  // The descriptor is tested first, so bind is not tried on an invalid one and errno still tells
  // why socket() failed.
  if (!socket.valid() || ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
    return Err{system_error("Failed to bind socket")};
  }
  const sockaddr_in probe = ipv4_address(kRouteProbeAddress, kRouteProbePort);
  // This step replaces the wildcard address with that of the chosen interface; without it
  // getsockname would report 0.0.0.0. A machine with no route fails here.
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&probe), sizeof probe) != 0) {
    return Err{system_error("Failed to connect")};
  }
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    return Err{system_error("Failed to get local addr")};
  }
  // INET_ADDRSTRLEN has room for the longest dotted address, 15 characters, and its closing zero.
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &local.sin_addr, text, sizeof text);
  return std::string(text);
}

}  // namespace korvane::connection
