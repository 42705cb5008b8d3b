#include "json/array_length.hpp"

#include <array>
#include <cstddef>
#include <optional>

#include "json/text_parser.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include "json/plain_bytes.hpp"
#endif

namespace korvane::json {
namespace {

// Stored register lists run to megabytes and are counted on every listing, so the texts that the program
// writes itself (plain ASCII strings without escapes, numbers without exponents) are counted by a tight
// scan of their own; anything else it meets, it leaves to the strict reader, which then decides.
class PlainScan {
 public:
  explicit PlainScan(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  // The element count when the whole text is one array in the plain form; none otherwise.
  std::optional<std::uint64_t> array_length() {
    if (next() != '[') return std::nullopt;
    ++at_;
    std::uint64_t count = 0;
    if (next() != ']') {
      for (;;) {
        if (!skip_value()) return std::nullopt;
        ++count;
        const char after = next();
        if (after == ']') break;
        if (after != ',') return std::nullopt;
        ++at_;
      }
    }
    ++at_;
    if (next() != '\0' || at_ != end_) return std::nullopt;
    return count;
  }

 private:
  // The next byte after blanks, or 0 at the end (a NUL is never valid here either).
  char next() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
      ++at_;
    return at_ == end_ ? '\0' : *at_;
  }

  // One value and everything inside it, without recursion.
  bool skip_value() {
    std::size_t depth = 0;
    for (;;) {
      bool complete = true;
      switch (next()) {
        case '"':
          if (!skip_string()) return false;
          break;
        case '{':
        case '[': {
          const bool object = *at_ == '{';
          ++at_;
          if (next() == (object ? '}' : ']')) {
            ++at_;
            break;
          }
          if (depth == open_.size()) return false;
          open_[depth++] = object;
          if (object && !skip_key()) return false;
          complete = false;
          break;
        }
        case 't':
          if (!skip_word("true")) return false;
          break;
        case 'f':
          if (!skip_word("false")) return false;
          break;
        case 'n':
          if (!skip_word("null")) return false;
          break;
        default:
          if (!skip_number()) return false;
      }
      if (!complete) continue;
      // A value is complete: close what ends here, up to where the next value of a container starts.
      for (;;) {
        if (depth == 0) return true;
        const bool object = open_[depth - 1];
        const char after = next();
        if (after == ',') {
          ++at_;
          if (object && !skip_key()) return false;
          break;
        }
        if (after != (object ? '}' : ']')) return false;
        ++at_;
        --depth;
      }
    }
  }

  bool skip_key() {
    if (next() != '"' || !skip_string()) return false;
    if (next() != ':') return false;
    ++at_;
    return true;
  }

  // A string of plain bytes only; its opening quote is the next byte.
  bool skip_string() {
    ++at_;
#if defined(__SSE2__)
    // Sixteen bytes at a time: where the first quote is, and whether anything other than a plain byte
    // comes before it.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (end_ - at_ >= 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at_));
      const auto quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quote)));
      // Signed comparison: bytes of 0x80 and above count as negative, so they are caught with the controls.
      const __m128i odd = _mm_or_si128(_mm_cmpeq_epi8(block, backslash), _mm_cmpgt_epi8(space, block));
      const auto others = static_cast<unsigned>(_mm_movemask_epi8(odd));
      if (quotes != 0) {
        const unsigned first = static_cast<unsigned>(__builtin_ctz(quotes));
        if ((others & ((1U << first) - 1U)) != 0) return false;
        at_ += first + 1;
        return true;
      }
      if (others != 0) return false;
      at_ += 16;
    }
#else
    at_ += plain_prefix_length(std::string_view(at_, static_cast<std::size_t>(end_ - at_)));
#endif
    while (at_ != end_) {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c == '\\' || c < 0x20 || c >= 0x80) return false;
      ++at_;
    }
    return false;
  }

  bool skip_word(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) {
      return false;
    }
    at_ += word.size();
    return true;
  }

  // Digits with an optional sign and fraction; an exponent, or more integer digits than always fit a
  // double, is left to the strict reader's range check.
  bool skip_number() {
    constexpr std::ptrdiff_t kDigitsThatFit = 308;
    if (at_ != end_ && *at_ == '-') ++at_;
    const char* digits = at_;
    if (at_ == end_ || !is_digit(*at_)) return false;
    if (*at_ == '0') {
      ++at_;
    } else {
      while (at_ != end_ && is_digit(*at_))
        ++at_;
    }
    if (at_ - digits > kDigitsThatFit) return false;
    if (at_ != end_ && *at_ == '.') {
      ++at_;
      const char* fraction = at_;
      while (at_ != end_ && is_digit(*at_))
        ++at_;
      if (at_ == fraction) return false;
    }
    return at_ == end_ || (*at_ != 'e' && *at_ != 'E' && !is_digit(*at_));
  }

  static bool is_digit(char c) {
    return c >= '0' && c <= '9';
  }

  const char* at_;
  const char* end_;
  // Containers open inside the value being skipped, objects true; deeper texts go to the strict reader.
  std::array<bool, 64> open_{};
};

}  // namespace

std::uint64_t strict_array_length(std::string_view text) {
  TextParser parser(text);
  if (parser.skip_whitespace() != '[') return 0;
  parser.eat();
  std::uint64_t count = 0;
  bool first = true;
  for (;;) {
    auto more = parser.next_element(first);
    if (!more) return 0;
    if (!*more) break;
    if (!parser.skip_value(true)) return 0;
    ++count;
  }
  parser.eat();
  if (!parser.end()) return 0;
  return count;
}

std::uint64_t array_length(std::string_view text) {
  if (auto plain = PlainScan(text).array_length()) return *plain;
  return strict_array_length(text);
}

}  // namespace korvane::json
