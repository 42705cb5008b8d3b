#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "commands/connection/modbus_connection.hpp"
#include "json/record.hpp"

namespace korvane::connection {

// The listed form of one link.
struct ConnectionInfo {
  std::string id;
  std::string conn_type;
  std::string details;
  std::uint8_t slave_id = 0;
  std::string status;
};

constexpr auto json_shape(std::type_identity<ConnectionInfo>) {
  using I = ConnectionInfo;
  return json::shape("ConnectionInfo", json::field("id", &I::id), json::field("conn_type", &I::conn_type),
                     json::field("details", &I::details), json::field("slave_id", &I::slave_id),
                     json::field("status", &I::status));
}

// details: "{ip}:{port}" for tcp, "{port} @ {baud}-8{O|E|N}{stop bits}" for rtu (the data bits always print
// as 8), the rtu form and " (ASCII)" for ascii.
ConnectionInfo to_connection_info(const std::string& id, const ModbusConnection& link);

}  // namespace korvane::connection
