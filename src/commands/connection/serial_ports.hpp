#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/result.hpp"

namespace korvane::connection {

// One listed port; description and manufacturer are a USB port's product and manufacturer texts, empty
// for every other kind of port.
struct SerialPortEntry {
  std::string name;
  std::string description;
  std::string manufacturer;
};

void to_json(nlohmann::json& out, const SerialPortEntry& entry);

// The ports in the serial-port library's order, or "Failed to list serial ports: {}".
Result<std::vector<SerialPortEntry>> list_serial_ports();

}  // namespace korvane::connection
