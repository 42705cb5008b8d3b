#pragma once

// Modbus RTU clients on serial lines. The "ascii" connection kind uses the same framing.

#include <chrono>
#include <cstdint>

#include "modbus/client.hpp"
#include "modbus/serial_port.hpp"

namespace korvane::modbus::rtu {

// How long the line must stay quiet after a request that timed out before the next request to its unit goes
// out: the wire time of the longest frame (256 bytes) and 3.5 characters at the line's settings.
std::chrono::microseconds quiet_guard(const SerialSettings& settings);

// 1000 ms plus the wire time of the longest answer (256 bytes) at the line's settings.
std::chrono::milliseconds default_timeout(const SerialSettings& settings);

// Binds a client for `unit` to the line, which it then owns; nothing is sent.
Client attach(SerialLine line, std::uint8_t unit);

}  // namespace korvane::modbus::rtu
