#include "commands/connection/serial_ports.hpp"

#include <libserialport.h>

namespace korvane::connection {
namespace {

std::string text_or_empty(const char* text) {
  return text != nullptr ? text : "";
}

std::string last_error_text() {
  char* message = sp_last_error_message();
  std::string text = text_or_empty(message);
  sp_free_error_message(message);
  return text;
}

SerialPortEntry to_serial_port_entry(sp_port* port) {
  SerialPortEntry entry{text_or_empty(sp_get_port_name(port)), {}, {}};
  if (sp_get_port_transport(port) == SP_TRANSPORT_USB) {
    entry.description = text_or_empty(sp_get_port_usb_product(port));
    entry.manufacturer = text_or_empty(sp_get_port_usb_manufacturer(port));
  }
  return entry;
}

}  // namespace

Result<std::vector<SerialPortEntry>> list_serial_ports() {
  sp_port** ports = nullptr;
  if (sp_list_ports(&ports) != SP_OK) return Err{"Failed to list serial ports: " + last_error_text()};
  std::vector<SerialPortEntry> entries;
  for (sp_port** port = ports; *port != nullptr; ++port)
    entries.push_back(to_serial_port_entry(*port));
  sp_free_port_list(ports);
  return entries;
}

}  // namespace korvane::connection
