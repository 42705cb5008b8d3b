#pragma once

#include <cstdint>

namespace korvane::modbus_tests {

// The line's output speed in baud as the kernel keeps it (termios2), or 0 when it cannot be read.
std::uint32_t output_speed(int fd);

}  // namespace korvane::modbus_tests
