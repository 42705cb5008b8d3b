#pragma once

#include <cstdint>
#include <span>

namespace korvane::modbus {

// CRC-16 of the Modbus serial line (polynomial 0xA001 reflected, initial value 0xFFFF).
std::uint16_t crc16(std::span<const std::uint8_t> bytes);

}  // namespace korvane::modbus
