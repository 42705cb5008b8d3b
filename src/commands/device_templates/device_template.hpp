#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/record.hpp"
#include "util/result.hpp"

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

constexpr auto json_shape(std::type_identity<TemplateRegister>) {
  using R = TemplateRegister;
  return json::shape("TemplateRegister", json::field("address", &R::address),
                     json::field("function_code", &R::function_code), json::field("data_type", &R::data_type),
                     json::field("byte_order", &R::byte_order), json::field("label", &R::label),
                     json::field("unit", &R::unit), json::field("scale", &R::scale),
                     json::field("description", &R::description), json::field("group", &R::group));
}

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

constexpr auto json_shape(std::type_identity<DeviceTemplate>) {
  using T = DeviceTemplate;
  return json::shape(
      "DeviceTemplate", json::field("id", &T::id), json::field("manufacturer", &T::manufacturer),
      json::field("model", &T::model), json::field("description", &T::description),
      json::field("category", &T::category), json::field("protocol", &T::protocol),
      json::field("default_baud", &T::default_baud), json::field("default_parity", &T::default_parity),
      json::field("default_slave_id", &T::default_slave_id), json::field("registers", &T::registers),
      json::field("tags", &T::tags), json::field("source", &T::source), json::field("version", &T::version));
}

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

constexpr auto json_shape(std::type_identity<TemplateSummary>) {
  using S = TemplateSummary;
  return json::shape("TemplateSummary", json::field("id", &S::id),
                     json::field("manufacturer", &S::manufacturer), json::field("model", &S::model),
                     json::field("description", &S::description), json::field("category", &S::category),
                     json::field("register_count", &S::register_count), json::field("tags", &S::tags),
                     json::field("source", &S::source));
}

// Compact text of a template (the `load_template` reply) and its pretty text (`export_template`).
std::string template_to_json(const DeviceTemplate& device_template);
std::string template_to_pretty_json(const DeviceTemplate& device_template);

// Compact text of one element of the `list_templates` reply.
std::string template_summary_to_json(const TemplateSummary& summary);

// Compact text of a register list, as the `registers` column keeps it.
std::string template_registers_to_json(const std::vector<TemplateRegister>& registers);

// A template from a parsed value (the `template` argument); the error text carries no place.
Result<DeviceTemplate> template_from_json_value(const json::Json& value);

// A template, or a register list, from JSON text; the error text ends with its place.
Result<DeviceTemplate> parse_template_json(std::string_view text);
Result<std::vector<TemplateRegister>> parse_template_registers_json(std::string_view text);

}  // namespace korvane::device_templates
