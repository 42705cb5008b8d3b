#pragma once

#include <cstdint>
#include <string_view>

namespace korvane::scanner {

// The scan's guess at what a register holds: "Zero", "ASCII?" (both bytes printable), "Float32?" (the value,
// or the value read just before it in the same request, lies in 0x3F00-0x4700, where the high words of
// everyday floats lie) or "UInt16".
std::string_view guess_data_type(std::uint16_t value, bool has_previous, std::uint16_t previous);

}  // namespace korvane::scanner
