/*
 * Builds the wording of type and value errors for JSON input. The describe functions name what was
 * found, and describe_unexpected picks the right one for a parsed value. The two functions at the
 * end join such a description with the name of what was expected, through one shared helper.
 */
#include "json/describe.hpp"

#include <cmath>

#include "json/number_format.hpp"
#include "json/writer.hpp"

namespace korvane::json {
namespace {

// "invalid type: {found}, expected {expected}" and its kin.
std::string mismatch_text(std::string_view kind, std::string_view found, std::string_view expected) {
  std::string text(kind);
  text += ": ";
  text += found;
  text += ", expected ";
  text += expected;
  return text;
}

}  // namespace

std::string describe_unsigned(std::uint64_t value) {
  // Both integer widths go through the digit form, so they are worded just like integers too wide
  // for 64 bits.
  return describe_integer_digits(std::to_string(value));
}

std::string describe_signed(std::int64_t value) {
  return describe_integer_digits(std::to_string(value));
}

std::string describe_integer_digits(std::string_view digits) {
  std::string description = "integer `";
  description += digits;
  description += '`';
  return description;
}

std::string describe_float(double value) {
  // A parsed value is always finite; the other spellings only keep the function total.
  if (std::isnan(value)) return "floating point `NaN`";
  if (std::isinf(value)) return value < 0 ? "floating point `-inf`" : "floating point `inf`";
  return "floating point `" + number_text(value) + "`";
}

std::string describe_string(std::string_view text) {
  std::string description = "string ";
  // The text is escaped straight onto the end of the description, with no string in between.
  append_string(description, text);
  return description;
}

std::string describe_boolean(bool value) {
  return value ? "boolean `true`" : "boolean `false`";
}

std::string describe_unexpected(const Json& value) {
  using Kind = Json::value_t;
  // Signed and unsigned integers need separate cases: 18446744073709551615 read as a signed 64-bit
  // value would be named as -1.
  switch (value.type()) {
    case Kind::null:
      return std::string(kNullDescription);
    case Kind::boolean:
      return describe_boolean(value.get<bool>());
    case Kind::number_integer:
      return describe_signed(value.get<std::int64_t>());
    case Kind::number_unsigned:
      return describe_unsigned(value.get<std::uint64_t>());
    case Kind::number_float:
      return describe_float(value.get<double>());
    case Kind::string:
      // Taken by reference, so that a long string is not copied just to be described.
      return describe_string(value.get_ref<const std::string&>());
    case Kind::array:
      return std::string(kSequenceDescription);
    case Kind::object:
      return std::string(kMapDescription);
    case Kind::binary:
      return "byte array";
    case Kind::discarded:
      break;
  }
  // Reached only for a discarded value, which has no content to name.
  return "value";
}

// For a value of the wrong kind: 9600.0 for a 16-bit field gives "invalid type: floating point
// `9600.0`, expected u16".
std::string invalid_type_text(std::string_view found, std::string_view expected) {
  return mismatch_text("invalid type", found, expected);
}

// For the right kind out of range: 300 for an 8-bit field gives "invalid value: integer `300`,
// expected u8".
std::string invalid_value_text(std::string_view found, std::string_view expected) {
  return mismatch_text("invalid value", found, expected);
}

}  // namespace korvane::json
