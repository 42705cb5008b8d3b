#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/record.hpp"
#include "util/result.hpp"

namespace korvane::logging {

// One register that a logging session polls.
struct RegisterConfig {
  std::uint16_t address = 0;
  std::uint8_t function_code = 0;
  std::string data_type{};
  std::string label{};

  friend bool operator==(const RegisterConfig&, const RegisterConfig&) = default;
};

constexpr auto json_shape(std::type_identity<RegisterConfig>) {
  return json::shape("RegisterConfig", json::field("address", &RegisterConfig::address),
                     json::field("function_code", &RegisterConfig::function_code),
                     json::field("data_type", &RegisterConfig::data_type),
                     json::field("label", &RegisterConfig::label));
}

// The compact text of a register list, as the `registers` column of `profiles` keeps it.
std::string register_configs_to_json(const std::vector<RegisterConfig>& registers);

// A register list from JSON text; the error text carries its place.
Result<std::vector<RegisterConfig>> parse_register_configs_json(std::string_view text);

}  // namespace korvane::logging
