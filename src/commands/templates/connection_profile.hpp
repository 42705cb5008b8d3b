#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "commands/logging/register_config.hpp"
#include "json/record.hpp"
#include "util/result.hpp"

namespace korvane::templates {

// Saved settings of one connection; the backend only keeps them.
struct ConnectionProfile {
  std::optional<std::string> id{};
  std::string name{};
  std::string conn_type{};
  std::optional<std::string> tcp_ip{};
  std::optional<std::uint16_t> tcp_port{};
  std::optional<std::string> rtu_port{};
  std::optional<std::uint32_t> rtu_baud{};
  std::optional<std::string> rtu_parity{};
  std::optional<std::uint8_t> rtu_stop_bits{};
  std::uint8_t slave_id = 0;
  std::vector<logging::RegisterConfig> registers{};

  friend bool operator==(const ConnectionProfile&, const ConnectionProfile&) = default;
};

constexpr auto json_shape(std::type_identity<ConnectionProfile>) {
  using P = ConnectionProfile;
  return json::shape("ConnectionProfile", json::field("id", &P::id), json::field("name", &P::name),
                     json::field("conn_type", &P::conn_type), json::field("tcp_ip", &P::tcp_ip),
                     json::field("tcp_port", &P::tcp_port), json::field("rtu_port", &P::rtu_port),
                     json::field("rtu_baud", &P::rtu_baud), json::field("rtu_parity", &P::rtu_parity),
                     json::field("rtu_stop_bits", &P::rtu_stop_bits), json::field("slave_id", &P::slave_id),
                     json::field("registers", &P::registers));
}

// Compact text of a profile and its pretty text (`export_profile`).
std::string profile_to_json(const ConnectionProfile& profile);
std::string profile_to_pretty_json(const ConnectionProfile& profile);

// A profile from a parsed value (the `profile` argument); the error text carries no place.
Result<ConnectionProfile> profile_from_json_value(const json::Json& value);

// A profile from JSON text (`import_profile`); the error text ends with its place.
Result<ConnectionProfile> parse_profile_json(std::string_view text);

}  // namespace korvane::templates
