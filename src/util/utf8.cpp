#include "util/utf8.hpp"

#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {
namespace {

// The length of the text's leading run of ASCII bytes (NUL included), taken sixteen bytes at a time where
// the processor has them, else eight: stored texts of many kilobytes are checked on every read.
std::size_t ascii_prefix_length(std::string_view text) {
  std::size_t length = 0;
#if defined(__SSE2__)
  for (; text.size() - length >= 16; length += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + length));
    if (_mm_movemask_epi8(block) != 0) break;
  }
#else
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  for (std::uint64_t word = 0; text.size() - length >= sizeof word; length += sizeof word) {
    std::memcpy(&word, text.data() + length, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
#endif
  while (length < text.size() && static_cast<unsigned char>(text[length]) < 0x80)
    ++length;
  return length;
}

// The leading run of bytes above ASCII. Such a run holds no NUL, which GLib would take for an invalid byte.
std::size_t non_ascii_prefix_length(std::string_view text) {
  const auto run =
      std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return static_cast<std::size_t>(run - text.begin());
}

}  // namespace

// Texts are mostly ASCII, which is skipped quickly; GLib checks each run of other bytes.
bool is_utf8(std::string_view text) {
  while (true) {
    text.remove_prefix(ascii_prefix_length(text));
    if (text.empty()) return true;
    const auto length = non_ascii_prefix_length(text);
    if (!g_utf8_validate_len(text.data(), length, nullptr)) return false;
    text.remove_prefix(length);
  }
}

std::string with_valid_utf8(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  while (!text.empty()) {
    const auto ascii = ascii_prefix_length(text);
    valid.append(text.substr(0, ascii));
    text.remove_prefix(ascii);
    const auto length = non_ascii_prefix_length(text);
    if (length == 0) continue;
    const std::unique_ptr<char, decltype(&g_free)> repaired(
        g_utf8_make_valid(text.data(), static_cast<gssize>(length)), &g_free);
    valid.append(repaired.get());
    text.remove_prefix(length);
  }
  return valid;
}

}  // namespace korvane
