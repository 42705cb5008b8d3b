#include "json/describe.hpp"

#include <cmath>
#include <cstdio>

#include "json/number_format.hpp"

namespace korvane::json {
namespace {

// A text inside an error message: quoted, with quotes, backslashes and control characters escaped.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buffer[12];
          std::snprintf(buffer, sizeof buffer, "\\u{%x}", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

std::string describe_unsigned(std::uint64_t value) {
  return "integer `" + std::to_string(value) + "`";
}

std::string describe_signed(std::int64_t value) {
  return "integer `" + std::to_string(value) + "`";
}

std::string describe_float(double value) {
  // A parsed value is always finite; the other spellings only keep the function total.
  if (std::isnan(value)) return "floating point `NaN`";
  if (std::isinf(value)) return value < 0 ? "floating point `-inf`" : "floating point `inf`";
  return "floating point `" + number_text(value) + "`";
}

std::string describe_string(std::string_view text) {
  return "string " + quoted(text);
}

std::string describe_boolean(bool value) {
  return value ? "boolean `true`" : "boolean `false`";
}

std::string describe_unexpected(const nlohmann::json& value) {
  using Kind = nlohmann::json::value_t;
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
  return "value";
}

std::string invalid_type_text(std::string_view found, std::string_view expected) {
  std::string text = "invalid type: ";
  text += found;
  text += ", expected ";
  text += expected;
  return text;
}

std::string invalid_value_text(std::string_view found, std::string_view expected) {
  std::string text = "invalid value: ";
  text += found;
  text += ", expected ";
  text += expected;
  return text;
}

}  // namespace korvane::json
