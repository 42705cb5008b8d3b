#include "commands/discovery/ipv4.hpp"

#include <optional>
#include <vector>

namespace korvane::discovery {
namespace {

std::vector<std::string_view> split_at_dots(std::string_view text) {
  std::vector<std::string_view> pieces;
  while (true) {
    const auto dot = text.find('.');
    pieces.push_back(text.substr(0, dot));
    if (dot == std::string_view::npos) return pieces;
    text.remove_prefix(dot + 1);
  }
}

std::optional<std::uint8_t> parse_octet(std::string_view piece) {
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  unsigned value = 0;
  for (const char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 255) return std::nullopt;
  }
  return static_cast<std::uint8_t>(value);
}

}  // namespace

Result<Ipv4Octets> parse_ipv4(std::string_view text) {
  const auto pieces = split_at_dots(text);
  if (pieces.size() != 4) return Err{"Invalid IP: " + std::string(text)};
  Ipv4Octets octets{};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto octet = parse_octet(pieces[i]);
    if (!octet) return Err{"Invalid IP octet: " + std::string(pieces[i])};
    octets[i] = *octet;
  }
  return octets;
}

std::uint32_t ipv4_number(const Ipv4Octets& octets) {
  return (std::uint32_t{octets[0]} << 24) | (std::uint32_t{octets[1]} << 16) |
         (std::uint32_t{octets[2]} << 8) | std::uint32_t{octets[3]};
}

Ipv4Octets ipv4_octets(std::uint32_t number) {
  return {static_cast<std::uint8_t>(number >> 24), static_cast<std::uint8_t>(number >> 16),
          static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number)};
}

std::string ipv4_text(const Ipv4Octets& octets) {
  return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." + std::to_string(octets[2]) + "." +
         std::to_string(octets[3]);
}

}  // namespace korvane::discovery
