/*
 * Computes the checksum one byte at a time from a 256-entry table built at compile time.
 */
#include "modbus/crc.hpp"

#include <array>

namespace korvane::modbus {
namespace {

constexpr std::array<std::uint16_t, 256> make_table() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    std::uint16_t value = static_cast<std::uint16_t>(byte);
    for (int bit = 0; bit < 8; ++bit) {
      value = (value & 1U) != 0 ? static_cast<std::uint16_t>((value >> 1) ^ 0xA001U)
                                : static_cast<std::uint16_t>(value >> 1);
    }
    table[byte] = value;
  }
  return table;
}

constexpr auto kTable = make_table();

}  // namespace

std::uint16_t crc16(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t byte : bytes) {
    // The low CRC byte XOR the data byte picks the entry: a first byte of 0x01 against 0xFFFF
    // gives index 0xFE.
    crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[(crc ^ byte) & 0xFFU]);
  }
  return crc;
}

}  // namespace korvane::modbus
