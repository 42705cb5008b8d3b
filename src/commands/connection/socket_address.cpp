#include "commands/connection/socket_address.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <optional>
#include <string>

namespace korvane::connection {
namespace {

constexpr std::string_view kInvalidSyntax = "invalid socket address syntax";

std::optional<std::uint16_t> parse_port(std::string_view digits) {
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

Result<SocketAddress> parse_socket_address(std::string_view text) {
  const auto colon = text.rfind(':');
  // inet_pton stops at a NUL, which would let a tail through unread.
  if (colon == std::string_view::npos || text.find('\0') != std::string_view::npos) {
    return Err{std::string(kInvalidSyntax)};
  }
  const auto port = parse_port(text.substr(colon + 1));
  if (!port) return Err{std::string(kInvalidSyntax)};
  const std::string_view host = text.substr(0, colon);

  SocketAddress address;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    const std::string inner(host.substr(1, host.size() - 2));
    auto& v6 = reinterpret_cast<sockaddr_in6&>(address.storage);
    if (::inet_pton(AF_INET6, inner.c_str(), &v6.sin6_addr) != 1) return Err{std::string(kInvalidSyntax)};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(*port);
    address.length = sizeof v6;
    return address;
  }
  const std::string dotted(host);
  auto& v4 = reinterpret_cast<sockaddr_in&>(address.storage);
  if (::inet_pton(AF_INET, dotted.c_str(), &v4.sin_addr) != 1) return Err{std::string(kInvalidSyntax)};
  v4.sin_family = AF_INET;
  v4.sin_port = htons(*port);
  address.length = sizeof v4;
  return address;
}

}  // namespace korvane::connection
