#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "modbus/client.hpp"

namespace korvane::connection {

// An ascii link is opened and framed exactly like an rtu link; only its texts tell it apart.
enum class ConnectionKind { tcp, rtu, ascii };

// "tcp", "rtu" or "ascii".
std::string_view kind_text(ConnectionKind kind);

// One open link, owned by the registry alone; removing it from the registry closes its socket or port.
// The client is used only while the registry's connections lock is held.
struct ModbusConnection {
  ConnectionKind kind = ConnectionKind::tcp;
  std::string tcp_ip;  // tcp: the address as given, brackets included
  std::uint16_t tcp_port = 0;
  std::string rtu_port;  // rtu and ascii from here on
  std::uint32_t rtu_baud = 0;
  std::string rtu_parity;  // as given, not normalised
  std::uint8_t rtu_stop_bits = 0;
  modbus::Client modbus_client;
  std::uint8_t slave_id = 0;

  static ModbusConnection tcp(std::string ip, std::uint16_t port, std::uint8_t slave_id,
                              modbus::Client client);
  // kind rtu or ascii.
  static ModbusConnection serial(ConnectionKind kind, std::string port, std::uint32_t baud,
                                 std::string parity, std::uint8_t stop_bits, std::uint8_t slave_id,
                                 modbus::Client client);
};

}  // namespace korvane::connection
