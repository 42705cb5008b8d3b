/*
 * Parses the address, opens the link and registers it, in that order, so a failure in either of
 * the first two steps leaves the registry and the current link as they were.
 */
#include "commands/connection/connect_tcp.hpp"

#include "commands/connection/registry.hpp"
#include "commands/connection/socket_address.hpp"
#include "modbus/tcp.hpp"

namespace korvane::connection {

Result<std::string> connect_tcp(std::string ip, std::uint16_t port, std::uint8_t slave_id,
                                const std::shared_ptr<AppState>& state) {
  auto address = parse_socket_address(ip + ":" + std::to_string(port));
  if (!address) return Err{"Invalid address: " + address.error()};
  auto client = modbus::tcp::connect_reopening(address->get(), address->length, slave_id, kTcpConnectTimeout);
  if (!client) return Err{"Connection failed: " + client.error().message};
  // The ip is moved only here, since the address text above still needed it; the link keeps it for
  // display.
  return register_connection(*state,
                             ModbusConnection::tcp(std::move(ip), port, slave_id, std::move(*client)));
}

}  // namespace korvane::connection
