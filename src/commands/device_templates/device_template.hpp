#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::device_templates {

// One register of a device's register map.
struct TemplateRegister {
  std::uint16_t address = 0;
  std::uint8_t function_code = 0;
  std::string data_type{};
  std::string byte_order{};
  std::string label{};
  std::string unit{};
  double scale = 0.0;
  std::string description{};
  std::string group{};

  friend bool operator==(const TemplateRegister&, const TemplateRegister&) = default;
};

// The register map of one device model with the serial settings to propose for it.
struct DeviceTemplate {
  std::string id{};
  std::string manufacturer{};
  std::string model{};
  std::string description{};
  std::string category{};
  std::string protocol{};
  std::uint32_t default_baud = 0;
  std::string default_parity{};
  std::uint8_t default_slave_id = 0;
  std::vector<TemplateRegister> registers{};
  std::vector<std::string> tags{};
  std::string source{};
  std::string version{};

  friend bool operator==(const DeviceTemplate&, const DeviceTemplate&) = default;
};

// A template as the library list shows it.
struct TemplateSummary {
  std::string id{};
  std::string manufacturer{};
  std::string model{};
  std::string description{};
  std::string category{};
  std::uint64_t register_count = 0;
  std::vector<std::string> tags{};
  std::string source{};

  friend bool operator==(const TemplateSummary&, const TemplateSummary&) = default;
};

}  // namespace korvane::device_templates
