#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/connection/modbus_connection.hpp"

namespace korvane::connection {

// The listed form of one link.
struct ConnectionInfo {
  std::string id;
  std::string conn_type;
  std::string details;
  std::uint8_t slave_id = 0;
  std::string status;
};

// details: "{ip}:{port}" for tcp, "{port} @ {baud}-8{O|E|N}{stop bits}" for rtu (the data bits always print
// as 8), the rtu form and " (ASCII)" for ascii.
ConnectionInfo to_connection_info(const std::string& id, const ModbusConnection& link);

void to_json(nlohmann::json& out, const ConnectionInfo& info);

}  // namespace korvane::connection
