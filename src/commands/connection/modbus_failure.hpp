#pragma once

// How a failed Modbus request is told to the user.

#include <cstdint>
#include <string>
#include <string_view>

#include "modbus/error.hpp"

namespace korvane::connection {

// 1-6, 8, 10 and 11 by their protocol names ("IllegalDataAddress"); any other code "Custom(7)".
std::string exception_name(std::uint8_t code);

// "Modbus exception: {name}" for an exception answer, else "{what failed}: {the client's text}".
std::string modbus_failure_text(std::string_view what_failed, const modbus::Error& error);

}  // namespace korvane::connection
