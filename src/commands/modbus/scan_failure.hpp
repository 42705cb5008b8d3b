#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "modbus/error.hpp"

namespace korvane::scanner {

// The failure text of one scan request: "exc:" and the exception's name for an exception answer, else the
// client's own text.
std::string scan_failure_text(const modbus::Error& error);

// The exception code that a failure text names: 1, 2 or 3 for the three exceptions the scan reports, 0 for
// any other text.
std::uint8_t classify_scan_failure(std::string_view text);

// Whether the request was answered with an exception response, whatever its code.
bool is_exception_failure(std::string_view text);

}  // namespace korvane::scanner
