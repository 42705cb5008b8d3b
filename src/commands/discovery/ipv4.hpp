#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.hpp"

namespace korvane::discovery {

using Ipv4Octets = std::array<std::uint8_t, 4>;

// Exactly four dot-separated decimal parts of 0 to 255, each an optional plus sign and one or more digits
// (leading zeros allowed). Errors: "Invalid IP: {}" with the whole text when there are not four parts,
// "Invalid IP octet: {}" with the first part that is not such a number.
Result<Ipv4Octets> parse_ipv4(std::string_view text);

// The address as a number, first octet most significant, and back.
std::uint32_t ipv4_number(const Ipv4Octets& octets);
Ipv4Octets ipv4_octets(std::uint32_t number);

// Dotted decimal without leading zeros.
std::string ipv4_text(const Ipv4Octets& octets);

}  // namespace korvane::discovery
