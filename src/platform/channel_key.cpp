#include "platform/channel_key.hpp"

#include <cstdint>
#include <random>
#include <string_view>

namespace korvane::platform {

std::string new_channel_key() {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::random_device source;
  std::string key;
  for (int word = 0; word < 4; ++word) {
    const auto bits = static_cast<std::uint32_t>(source());
    for (int shift = 28; shift >= 0; shift -= 4)
      key += kDigits[(bits >> shift) & 0xfU];
  }
  return key;
}

}  // namespace korvane::platform
