#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace korvane::json {

// The length of the leading run of bytes that stand for themselves in a string (no quote, backslash,
// control character or non-ASCII byte), taken eight bytes at a time; the caller checks the bytes after it.
inline std::size_t plain_prefix_length(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  // Non-zero when some byte of the word is below n (at most 0x80): a yes or no, not which byte.
  const auto has_byte_below = [](std::uint64_t word, std::uint64_t n) {
    return (word - kOnes * n) & ~word & kHighBits;
  };
  std::size_t length = 0;
  for (std::uint64_t word = 0; text.size() - length >= sizeof word; length += sizeof word) {
    std::memcpy(&word, text.data() + length, sizeof word);
    const std::uint64_t special = (word & kHighBits) | has_byte_below(word, 0x20) |
                                  has_byte_below(word ^ (kOnes * '"'), 1) |
                                  has_byte_below(word ^ (kOnes * '\\'), 1);
    if (special != 0) break;
  }
  return length;
}

}  // namespace korvane::json
