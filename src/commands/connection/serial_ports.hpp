#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "json/record.hpp"
#include "util/result.hpp"

namespace korvane::connection {

// One listed port; description and manufacturer are a USB port's product and manufacturer texts, empty
// for every other kind of port.
struct SerialPortEntry {
  std::string name;
  std::string description;
  std::string manufacturer;
};

constexpr auto json_shape(std::type_identity<SerialPortEntry>) {
  using E = SerialPortEntry;
  return json::shape("SerialPortEntry", json::field("name", &E::name), json::field("description", &E::description),
                     json::field("manufacturer", &E::manufacturer));
}

// The ports in the serial-port library's order, or "Failed to list serial ports: {}".
Result<std::vector<SerialPortEntry>> list_serial_ports();

}  // namespace korvane::connection
