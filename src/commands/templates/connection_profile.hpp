#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/logging/register_config.hpp"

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

}  // namespace korvane::templates
