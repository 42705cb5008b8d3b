/*
 * Turns a link into its listed form, choosing the details text by kind and sharing the serial part
 * between rtu and ascii.
 */
#include "commands/connection/connection_info.hpp"

#include "modbus/serial_port.hpp"

namespace korvane::connection {
namespace {

char parity_letter(const std::string& parity_text) {
  switch (modbus::parity_from_text(parity_text)) {
    case modbus::Parity::odd:
      return 'O';
    case modbus::Parity::even:
      return 'E';
    case modbus::Parity::none:
      break;
  }
  return 'N';
}

// A link on /dev/ttyUSB0 at 9600 baud with even parity and 1 stop bit gives "/dev/ttyUSB0 @
// 9600-8E1".
std::string serial_details(const ModbusConnection& link) {
  return link.rtu_port + " @ " + std::to_string(link.rtu_baud) + "-8" + parity_letter(link.rtu_parity) +
         std::to_string(link.rtu_stop_bits);
}

std::string details(const ModbusConnection& link) {
  switch (link.kind) {
    case ConnectionKind::tcp:
      return link.tcp_ip + ":" + std::to_string(link.tcp_port);
    case ConnectionKind::rtu:
      return serial_details(link);
    case ConnectionKind::ascii:
      return serial_details(link) + " (ASCII)";
  }
  // Reached only by a value outside the enumeration; each named kind returns above.
  return {};
}

}  // namespace

// The status is a fixed text: nothing is asked of the device, so a peer that has gone silent is
// listed as "connected" too.
ConnectionInfo to_connection_info(const std::string& id, const ModbusConnection& link) {
  return {id, std::string(kind_text(link.kind)), details(link), link.slave_id, "connected"};
}

}  // namespace korvane::connection
