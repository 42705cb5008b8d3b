#include "commands/modbus/data_type_hint.hpp"

namespace korvane::scanner {
namespace {

bool is_printable(std::uint16_t byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

bool in_float_range(std::uint16_t value) {
  return value >= 0x3F00 && value <= 0x4700;
}

}  // namespace

std::string_view guess_data_type(std::uint16_t value, bool has_previous, std::uint16_t previous) {
  if (value == 0) return "Zero";
  if (is_printable(value >> 8) && is_printable(value & 0xFF)) return "ASCII?";
  if (in_float_range(value)) return "Float32?";
  if (has_previous && in_float_range(previous)) return "Float32?";
  return "UInt16";
}

}  // namespace korvane::scanner
