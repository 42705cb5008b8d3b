/*
 * Walks JSON text with a single cursor, index_, and reports the first fault with its line and
 * column. Typed readers ask it for strings, numbers, literals and container steps; skip_value
 * checks a value without building it, first by a quick pass and, if that fails, by a second pass
 * that words the error. Both skipping passes keep open containers in open_ instead of recursing,
 * and each clears it at the start. A step through a container stops on the next item or on the
 * closing bracket, which the caller consumes. Two free functions check a whole text and replace
 * unpaired surrogate escapes.
 */
#include "json/text_parser.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane::json {
namespace {

constexpr std::string_view kEofValue = "EOF while parsing a value";
constexpr std::string_view kEofObject = "EOF while parsing an object";
constexpr std::string_view kEofList = "EOF while parsing a list";
constexpr std::string_view kEofString = "EOF while parsing a string";
constexpr std::string_view kExpectedValue = "expected value";
constexpr std::string_view kExpectedIdent = "expected ident";
constexpr std::string_view kExpectedColon = "expected `:`";
constexpr std::string_view kExpectedObjectCommaOrEnd = "expected `,` or `}`";
constexpr std::string_view kExpectedListCommaOrEnd = "expected `,` or `]`";
constexpr std::string_view kKeyMustBeString = "key must be a string";
constexpr std::string_view kTrailingComma = "trailing comma";
constexpr std::string_view kTrailingCharacters = "trailing characters";
constexpr std::string_view kInvalidNumber = "invalid number";
constexpr std::string_view kNumberOutOfRange = "number out of range";
constexpr std::string_view kInvalidEscape = "invalid escape";
constexpr std::string_view kLoneSurrogate = "lone leading surrogate in hex escape";
constexpr std::string_view kUnexpectedEndOfHexEscape = "unexpected end of hex escape";
constexpr std::string_view kControlCharacter =
    "control character (\\u0000-\\u001F) found while parsing a string";
constexpr std::string_view kInvalidUnicode = "invalid unicode code point";

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The thresholds are the first values that need two, three and four bytes. U+20AC takes three:
// 0xE2, 0x82, 0xAC. The caller passes no surrogates and nothing above U+10FFFF, so four bytes
// suffice.
void append_utf8(std::string& out, std::uint32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// The length of the leading run of bytes that stand for themselves in a string (no quote, backslash,
// control character or non-ASCII byte), taken sixteen bytes at a time where the processor has them, else
// eight; the caller checks the bytes after it. Stored register lists of megabytes go through here.
std::size_t plain_prefix_length(std::string_view text) {
  std::size_t length = 0;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(0x20);
  for (; text.size() - length >= 16; length += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + length));
    // Signed comparison: bytes of 0x80 and above count as negative, so they are caught with the controls.
    const __m128i special =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)),
                     _mm_cmpgt_epi8(space, block));
    // Bit i of the mask stands for byte i, so the lowest set bit is the first special byte: bytes
    // 3 and 7 give 0x88 and the answer 3. __builtin_ctz is undefined for zero, hence the test
    // first.
    if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(special)); found != 0) {
      return length + static_cast<unsigned>(__builtin_ctz(found));
    }
  }
#else
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  // Non-zero when some byte of the word is below n (at most 0x80): a yes or no, not which byte.
  const auto has_byte_below = [](std::uint64_t word, std::uint64_t n) {
    // Subtracting n makes a smaller byte borrow and sets its high bit; ~word discards bytes that
    // had that bit already. A borrow can spill into the next byte, which is why the position is
    // not reliable.
    return (word - kOnes * n) & ~word & kHighBits;
  };
  for (std::uint64_t word = 0; text.size() - length >= sizeof word; length += sizeof word) {
    std::memcpy(&word, text.data() + length, sizeof word);
    // XOR turns the wanted character into a zero byte, so a test for bytes below 1 finds it.
    const std::uint64_t special = (word & kHighBits) | has_byte_below(word, 0x20) |
                                  has_byte_below(word ^ (kOnes * '"'), 1) |
                                  has_byte_below(word ^ (kOnes * '\\'), 1);
    if (special != 0) break;
  }
#endif
  return length;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of the four hexadecimal digits at `at`, or none.
std::optional<unsigned> hex_quad(std::string_view text, std::size_t at) {
  // at must not exceed the size, or the unsigned subtraction wraps; both calls are made after the
  // two bytes before it were seen.
  if (text.size() - at < 4) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const int digit = hex_digit(text[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

bool is_leading_surrogate(unsigned unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_trailing_surrogate(unsigned unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether a well-formed number that std::from_chars found out of range is too large (rather than too
// small): the power of ten of its first significant digit decides.
bool magnitude_too_large(std::string_view number) {
  if (number.front() == '-') number.remove_prefix(1);
  const auto mantissa_end = std::min(number.find_first_of("eE"), number.size());
  const auto mantissa = number.substr(0, mantissa_end);
  const auto point = std::min(mantissa.find('.'), mantissa.size());
  const auto first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return false;
  // Power of ten of the first non-zero digit: 2 for 123.4, -3 for 0.001, where the digit is at
  // index 4 and the point at 1. Adding the exponent gives the scale, so 0.001e-400 comes to -403,
  // too small.
  const long long lead =
      first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
  long long exponent = 0;
  if (mantissa_end < number.size()) {
    auto digits = number.substr(mantissa_end + 1);
    const bool negative = digits.front() == '-';
    if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
    // Beyond this the sign alone decides; keeps the sum below from overflowing.
    constexpr long long kCap = 1'000'000'000;
    // Capped after each digit, so the intermediate product stays near ten billion however long the
    // exponent is.
    for (char c : digits)
      exponent = std::min(kCap, exponent * 10 + (c - '0'));
    if (negative) exponent = -exponent;
  }
  return lead + exponent > 0;
}

}  // namespace

Result<char> TextParser::value_start() {
  const auto next = skip_whitespace();
  if (!next) return Err{peek_error(kEofValue)};
  return *next;
}

// For a byte looked at but not consumed: counting it in gives its own column, 1 for a bad first
// byte. At the end of the text there is none to count, so the offset is capped.
std::string TextParser::peek_error(std::string_view message) const {
  return placed(message, std::min(index_ + 1, text_.size()));
}

std::string TextParser::placed(std::string_view message, std::size_t offset) const {
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  std::string text(message);
  text += " at line ";
  text += std::to_string(line);
  text += " column ";
  text += std::to_string(offset - line_start);
  return text;
}

// Expects the cursor on the opening quote and leaves it behind the closing one.
Result<std::string> TextParser::read_string() {
  ++index_;
  std::string out;
  auto scanned = scan_string(&out);
  if (!scanned) return Err{scanned.take_error()};
  return out;
}

// Starts behind the opening quote. Each round copies one run of plain bytes at once, then handles
// the byte that ended it: quote, escape, control character or non-ASCII sequence. With a null out
// the same checks run and nothing is stored, which is what the skipping passes use.
Status<> TextParser::scan_string(std::string* out) {
  for (;;) {
    const std::size_t start = index_;
    index_ += plain_prefix_length(text_.substr(index_));
    // Finishes what the block scan left: a short tail, or a block in which it found something.
    while (index_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[index_]);
      if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
      ++index_;
    }
    if (out != nullptr) out->append(text_, start, index_ - start);
    if (index_ == text_.size()) return Err{error(kEofString)};
    const auto c = static_cast<unsigned char>(text_[index_]);
    if (c == '"') {
      ++index_;
      return ok();
    }
    Status<> step = ok();
    if (c == '\\') {
      ++index_;
      step = scan_escape(out);
    } else if (c < 0x20) {
      ++index_;
      return Err{error(kControlCharacter)};
    } else {
      step = scan_utf8(c, out);
    }
    if (!step) return step;
  }
}

Status<> TextParser::scan_utf8(unsigned char lead, std::string* out) {
  // Well-formed sequences only (no overlong forms, no surrogates, nothing above U+10FFFF).
  std::size_t continuation = 0;
  // Bounds for the first continuation byte. Four lead bytes narrow them: after 0xE0 a byte below
  // 0xA0 would be overlong, after 0xED one above 0x9F would be a surrogate, after 0xF0 one below
  // 0x90 overlong, and after 0xF4 one above 0x8F beyond U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuation = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuation = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuation = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Reached by stray continuation bytes, by 0xC0 and 0xC1, and by 0xF5 and above.
    ++index_;
    return Err{error(kInvalidUnicode)};
  }
  const std::size_t start = index_;
  ++index_;
  for (std::size_t i = 0; i < continuation; ++i) {
    if (index_ == text_.size()) return Err{error(kEofString)};
    const auto c = static_cast<unsigned char>(text_[index_]);
    ++index_;
    if (c < low || c > high) return Err{error(kInvalidUnicode)};
    // The narrowed bounds hold for one byte; later ones take the full range.
    low = 0x80;
    high = 0xBF;
  }
  if (out != nullptr) out->append(text_, start, index_ - start);
  return ok();
}

// Expects the cursor behind the u. All four digits are consumed before a bad one is reported, so
// the place does not depend on which digit was wrong; too few remaining bytes count as the end of
// the text.
Result<unsigned> TextParser::hex_escape() {
  if (text_.size() - index_ < 4) {
    index_ = text_.size();
    return Err{error(kEofString)};
  }
  unsigned value = 0;
  bool valid = true;
  for (std::size_t i = 0; i < 4; ++i) {
    const int digit = hex_digit(text_[index_ + i]);
    valid = valid && digit >= 0;
    value = value * 16 + static_cast<unsigned>(std::max(digit, 0));
  }
  index_ += 4;
  if (!valid) return Err{error(kInvalidEscape)};
  return value;
}

Status<> TextParser::scan_escape(std::string* out) {
  if (index_ == text_.size()) return Err{error(kEofString)};
  const char c = text_[index_++];
  char decoded = 0;
  switch (c) {
    case '"':
      decoded = '"';
      break;
    case '\\':
      decoded = '\\';
      break;
    case '/':
      decoded = '/';
      break;
    case 'b':
      decoded = '\b';
      break;
    case 'f':
      decoded = '\f';
      break;
    case 'n':
      decoded = '\n';
      break;
    case 'r':
      decoded = '\r';
      break;
    case 't':
      decoded = '\t';
      break;
    case 'u':
      break;
    default:
      return Err{error(kInvalidEscape)};
  }
  if (c != 'u') {
    if (out != nullptr) *out += decoded;
    return ok();
  }
  auto first = hex_escape();
  if (!first) return Err{first.take_error()};
  std::uint32_t code_point = *first;
  if (is_trailing_surrogate(code_point)) return Err{error(kLoneSurrogate)};
  if (is_leading_surrogate(code_point)) {
    // A leading surrogate must be followed by the \u escape of a trailing one.
    for (char expected : {'\\', 'u'}) {
      if (index_ == text_.size()) return Err{error(kEofString)};
      if (text_[index_++] != expected) return Err{error(kUnexpectedEndOfHexEscape)};
    }
    auto second = hex_escape();
    if (!second) return Err{second.take_error()};
    if (!is_trailing_surrogate(*second)) return Err{error(kLoneSurrogate)};
    code_point = (((code_point - 0xD800) << 10) | (*second - 0xDC00)) + 0x10000;
  }
  if (out != nullptr) append_utf8(*out, code_point);
  return ok();
}

Result<Number> TextParser::read_number() {
  return scan_number(NumberCheck::value);
}

// The grammar is checked the same way in each mode; check decides what follows. syntax stops
// there, range converts just the numbers that might overflow, and value converts. The first two
// may return an empty Number, so the skipping passes use the verdict alone. The cursor must be
// inside the text on entry.
Result<Number> TextParser::scan_number(NumberCheck check) {
  // The most digits before the point that always fit a double (its largest value has 309).
  constexpr std::size_t kDigitsThatFit = 308;
  const std::size_t start = index_;
  const bool negative = text_[index_] == '-';
  if (negative) ++index_;
  const std::size_t integer_start = index_;
  if (index_ == text_.size()) return Err{error(kEofValue)};
  const char first = text_[index_++];
  if (first == '0') {
    // No digit may follow a leading zero, so 01 fails, with the place on the 1.
    if (index_ < text_.size() && is_digit(text_[index_])) return Err{peek_error(kInvalidNumber)};
  } else if (is_digit(first)) {
    while (index_ < text_.size() && is_digit(text_[index_]))
      ++index_;
  } else {
    return Err{error(kInvalidNumber)};
  }
  const std::size_t integer_end = index_;
  if (index_ < text_.size() && text_[index_] == '.') {
    ++index_;
    const std::size_t fraction = index_;
    while (index_ < text_.size() && is_digit(text_[index_]))
      ++index_;
    if (index_ == fraction) return Err{peek_error(index_ < text_.size() ? kInvalidNumber : kEofValue)};
  }
  const bool has_exponent = index_ < text_.size() && (text_[index_] == 'e' || text_[index_] == 'E');
  if (has_exponent) {
    ++index_;
    if (index_ < text_.size() && (text_[index_] == '+' || text_[index_] == '-')) ++index_;
    if (index_ == text_.size()) return Err{error(kEofValue)};
    if (!is_digit(text_[index_++])) return Err{error(kInvalidNumber)};
    while (index_ < text_.size() && is_digit(text_[index_]))
      ++index_;
  }
  if (check == NumberCheck::syntax) return Number{};
  // At most 308 digits means below 10^308, and a fraction cannot lift the number past the limit.
  // An exponent can, so such numbers are converted.
  if (check == NumberCheck::range && !has_exponent && integer_end - integer_start <= kDigitsThatFit) {
    return Number{};
  }

  const char* begin = text_.data() + start;
  const char* end = text_.data() + index_;
  // True when neither a fraction nor an exponent was read: an integer, kept exact if it fits 64
  // bits.
  if (integer_end == index_) {
    std::uint64_t magnitude = 0;
    const char* digits = begin + (negative ? 1 : 0);
    if (std::from_chars(digits, end, magnitude).ec == std::errc()) {
      if (!negative) return Number::from_unsigned(magnitude);
      constexpr auto kMinMagnitude = std::uint64_t{1} << 63;
      // The magnitude 2^63 has no positive int64_t, so cast and negate would not work; the minimum
      // is returned directly.
      if (magnitude == kMinMagnitude) return Number::from_signed(std::numeric_limits<std::int64_t>::min());
      // Zero falls through because an integer has no -0, and so do magnitudes beyond 2^63.
      if (magnitude != 0 && magnitude < kMinMagnitude) {
        return Number::from_signed(-static_cast<std::int64_t>(magnitude));
      }
    }
  }
  double value = 0.0;
  // out_of_range covers both ends and leaves value untouched: 1e400 is refused, -1e-400 becomes
  // -0.0.
  if (std::from_chars(begin, end, value).ec == std::errc::result_out_of_range) {
    if (magnitude_too_large(std::string_view(begin, static_cast<std::size_t>(end - begin)))) {
      return Err{error(kNumberOutOfRange)};
    }
    value = negative ? -0.0 : 0.0;
  }
  // -0 is a floating-point value; any other integer that got here is beyond 64 bits.
  if (integer_end == index_ && value != 0.0) {
    return Number::from_wide(std::string_view(begin, static_cast<std::size_t>(end - begin)), value);
  }
  return Number::from_float(value);
}

// The caller chose word by its first letter, so that byte is stepped over without a test.
Status<> TextParser::read_literal(std::string_view word) {
  ++index_;
  for (char expected : word.substr(1)) {
    if (index_ == text_.size()) return Err{error(kEofValue)};
    if (text_[index_++] != expected) return Err{error(kExpectedIdent)};
  }
  return ok();
}

// Builds the error for a value of the wrong kind. Literals, strings and numbers are read in full,
// so a malformed one yields its own error instead; arrays and objects are named by their bracket
// without being read. The cursor moves, so the caller has to stop after it.
std::string TextParser::invalid_type(std::string_view expected) {
  if (index_ == text_.size()) return peek_error(kEofValue);
  std::string found;
  switch (text_[index_]) {
    case 'n':
    case 't':
    case 'f': {
      const std::string_view word = text_[index_] == 'n' ? "null" : text_[index_] == 't' ? "true" : "false";
      auto literal = read_literal(word);
      if (!literal) return literal.take_error();
      found = word == "null" ? std::string(kNullDescription) : describe_boolean(word == "true");
      break;
    }
    case '"': {
      auto text = read_string();
      if (!text) return text.take_error();
      found = describe_string(*text);
      break;
    }
    case '[':
      found = kSequenceDescription;
      break;
    case '{':
      found = kMapDescription;
      break;
    default: {
      if (text_[index_] != '-' && !is_digit(text_[index_])) return peek_error(kExpectedValue);
      auto number = read_number();
      if (!number) return number.take_error();
      found = number->describe();
    }
  }
  return error(invalid_type_text(found, expected));
}

// The quick pass answers yes or no; on a no the cursor returns to the start and the second pass
// looks for the fault again, this time keeping its message and place.
Status<> TextParser::skip_value(bool check_range) {
  const auto numbers = check_range ? NumberCheck::range : NumberCheck::syntax;
  const std::size_t start = index_;
  if (skip_well_formed(numbers)) return ok();
  index_ = start;
  return skip_placing_errors(numbers);
}

// The cursor moves on a full match alone. substr clips at the end of the text, so a cut-off word
// compares unequal.
bool TextParser::skip_word(std::string_view word) {
  if (text_.substr(index_, word.size()) != word) return false;
  index_ += word.size();
  return true;
}

// Blanks, a string and blanks again, then the colon.
bool TextParser::skip_member_key() {
  if (skip_whitespace() != '"') return false;
  ++index_;
  if (!scan_string(nullptr)) return false;
  if (skip_whitespace() != ':') return false;
  ++index_;
  return true;
}

bool TextParser::skip_well_formed(NumberCheck numbers) {
  // No recursion, so any depth is fine.
  open_.clear();
  // True when the next value needs a key before it: after the opening of a non-empty object and
  // after a comma in an object.
  bool key_first = false;
  for (;;) {
    if (key_first && !skip_member_key()) return false;
    const auto next = skip_whitespace();
    if (!next) return false;
    switch (*next) {
      case '[':
      case '{': {
        const bool object = *next == '{';
        ++index_;
        // An empty container is complete at once and never enters open_.
        if (skip_whitespace() != (object ? '}' : ']')) {
          open_.push_back({object, false});
          key_first = object;
          continue;
        }
        ++index_;
        break;
      }
      case '"':
        ++index_;
        if (!scan_string(nullptr)) return false;
        break;
      case 'n':
        if (!skip_word("null")) return false;
        break;
      case 't':
        if (!skip_word("true")) return false;
        break;
      case 'f':
        if (!skip_word("false")) return false;
        break;
      default:
        // A closing bracket after a comma ends here too, so [1,] is refused.
        if (*next != '-' && !is_digit(*next)) return false;
        if (!scan_number(numbers)) return false;
    }
    // A value is complete: close whatever ends here, up to the place where the next value starts.
    for (;;) {
      if (open_.empty()) return true;
      const auto after = skip_whitespace();
      const bool object = open_.back().object;
      if (after == ',') {
        ++index_;
        key_first = object;
        break;
      }
      if (after != (object ? '}' : ']')) return false;
      ++index_;
      open_.pop_back();
    }
  }
}

Status<> TextParser::skip_placing_errors(NumberCheck numbers) {
  // No recursion, so any depth is fine.
  open_.clear();
  for (;;) {
    const auto next = value_start();
    if (!next) return Err{next.error()};
    switch (*next) {
      case 'n':
      case 't':
      case 'f': {
        auto literal = read_literal(*next == 'n' ? "null" : *next == 't' ? "true" : "false");
        if (!literal) return literal;
        break;
      }
      case '"': {
        ++index_;
        auto string = scan_string(nullptr);
        if (!string) return string;
        break;
      }
      case '[':
      case '{':
        ++index_;
        // The true flag says that no item has been seen, so no comma is due. An empty container is
        // pushed as well; the loop below asks for its first item and closes it when there is none.
        open_.push_back({*next == '{', true});
        break;
      default: {
        if (*next != '-' && !is_digit(*next)) return Err{peek_error(kExpectedValue)};
        auto number = scan_number(numbers);
        if (!number) return Err{number.take_error()};
      }
    }
    // Close whatever ends here, up to the place where the next value starts.
    for (;;) {
      if (open_.empty()) return ok();
      // A reference, so that the step functions clear the flag in the stack entry itself.
      auto& top = open_.back();
      if (top.object) {
        auto key = key_follows(top.first);
        if (!key) return Err{key.take_error()};
        if (*key) {
          ++index_;
          auto skipped = scan_string(nullptr);
          if (!skipped) return skipped;
          auto separated = colon();
          if (!separated) return separated;
          break;
        }
      } else {
        auto more = next_element(top.first);
        if (!more) return Err{more.take_error()};
        if (*more) break;
      }
      // Consumes the closing bracket, which the step functions leave in place. The container is
      // now a finished value, so the loop goes on with its parent.
      ++index_;
      open_.pop_back();
    }
  }
}

// An empty optional means the closing bracket was met, a character is the first byte of the next
// item; neither is consumed. first is the caller's flag: true before the first item, when no comma
// is expected, and cleared here.
Result<std::optional<char>> TextParser::next_in_container(bool& first, char close, std::string_view eof,
                                                          std::string_view expected_separator) {
  auto next = skip_whitespace();
  if (!next) return Err{peek_error(eof)};
  if (*next == close) return std::optional<char>();
  if (!first) {
    if (*next != ',') return Err{peek_error(expected_separator)};
    ++index_;
    // After a comma an item has to come: [1,] is a trailing comma, and the end of the text is
    // reported as a missing value, not as an open container.
    next = skip_whitespace();
    if (!next) return Err{peek_error(kEofValue)};
    if (*next == close) return Err{peek_error(kTrailingComma)};
  }
  first = false;
  return next;
}

Result<bool> TextParser::key_follows(bool& first) {
  auto next = next_in_container(first, '}', kEofObject, kExpectedObjectCommaOrEnd);
  if (!next) return Err{next.take_error()};
  if (!*next) return false;
  if (**next != '"') return Err{peek_error(kKeyMustBeString)};
  return true;
}

// The key is consumed and the colon is not; colon() has to be called before the value is read.
Result<std::optional<std::string>> TextParser::next_key(bool& first) {
  auto follows = key_follows(first);
  if (!follows) return Err{follows.take_error()};
  if (!*follows) return std::optional<std::string>();
  auto key = read_string();
  if (!key) return Err{key.take_error()};
  return std::optional<std::string>(std::move(*key));
}

Status<> TextParser::colon() {
  const auto next = skip_whitespace();
  if (!next) return Err{peek_error(kEofObject)};
  if (*next != ':') return Err{peek_error(kExpectedColon)};
  ++index_;
  return ok();
}

Result<bool> TextParser::next_element(bool& first) {
  auto next = next_in_container(first, ']', kEofList, kExpectedListCommaOrEnd);
  if (!next) return Err{next.take_error()};
  return next->has_value();
}

Status<> TextParser::end_fixed_array() {
  const auto next = skip_whitespace();
  if (!next) return Err{peek_error(kEofList)};
  if (*next == ']') {
    ++index_;
    return ok();
  }
  if (*next == ',') {
    ++index_;
    // Stepping over the comma puts the place on the surplus element: with two expected, [1,2,3]
    // blames the 3.
    if (skip_whitespace() == ']') return Err{peek_error(kTrailingComma)};
  }
  return Err{peek_error(kTrailingCharacters)};
}

Status<> TextParser::end() {
  if (skip_whitespace()) return Err{peek_error(kTrailingCharacters)};
  return ok();
}

Status<> check_json_text(std::string_view text) {
  TextParser parser(text);
  auto value = parser.skip_value(true);
  if (!value) return value;
  return parser.end();
}

// Gives none when nothing had to change. The replacement has six bytes like the escape it covers,
// so offsets in text and in the copy stay equal, and text can be searched while the copy is
// edited.
std::optional<std::string> with_lone_surrogates_replaced(std::string_view text) {
  constexpr std::string_view kReplacement = "\\uFFFD";
  std::optional<std::string> replaced;
  // A backslash outside a string makes the text malformed anyway, so escapes are found without tracking
  // strings; taking each escape as a pair of bytes keeps an escaped backslash from starting one.
  for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
    if (at + 1 == text.size() || text[at + 1] != 'u') {
      at += 2;
      continue;
    }
    const auto unit = hex_quad(text, at + 2);
    if (!unit || (!is_leading_surrogate(*unit) && !is_trailing_surrogate(*unit))) {
      at += 2;
      continue;
    }
    if (is_leading_surrogate(*unit) && text.substr(at + 6, 2) == "\\u") {
      const auto next = hex_quad(text, at + 8);
      if (next && is_trailing_surrogate(*next)) {
        // A proper pair is twelve bytes long and stays as it is.
        at += 12;
        continue;
      }
    }
    if (!replaced) replaced.emplace(text);
    replaced->replace(at, kReplacement.size(), kReplacement);
    at += kReplacement.size();
  }
  return replaced;
}

}  // namespace korvane::json
