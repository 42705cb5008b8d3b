#pragma once

#include <cstdint>
#include <string>

namespace korvane::logging {

// One register that a logging session polls.
struct RegisterConfig {
  std::uint16_t address = 0;
  std::uint8_t function_code = 0;
  std::string data_type{};
  std::string label{};

  friend bool operator==(const RegisterConfig&, const RegisterConfig&) = default;
};

}  // namespace korvane::logging
