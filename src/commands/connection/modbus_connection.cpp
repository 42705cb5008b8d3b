/*
 * Builds links for the two families of transport and names their kinds. Each factory leaves the
 * other family's fields empty or zero and moves the client in, so the link takes over the open
 * connection.
 */
#include "commands/connection/modbus_connection.hpp"

namespace korvane::connection {

ModbusConnection ModbusConnection::tcp(std::string ip, std::uint16_t port, std::uint8_t slave_id,
                                       modbus::Client client) {
  // The values are matched to the fields by position, so they must follow the declaration order in
  // ModbusConnection; a field added or moved there needs the same change in both factories.
  return {ConnectionKind::tcp, std::move(ip), port, {}, 0, {}, 0, std::move(client), slave_id};
}

ModbusConnection ModbusConnection::serial(ConnectionKind kind, std::string port, std::uint32_t baud,
                                          std::string parity, std::uint8_t stop_bits, std::uint8_t slave_id,
                                          modbus::Client client) {
  return {kind, {}, 0, std::move(port), baud, std::move(parity), stop_bits, std::move(client), slave_id};
}

std::string_view kind_text(ConnectionKind kind) {
  switch (kind) {
    case ConnectionKind::tcp:
      return "tcp";
    case ConnectionKind::rtu:
      return "rtu";
    case ConnectionKind::ascii:
      return "ascii";
  }
  return {};
}

}  // namespace korvane::connection
