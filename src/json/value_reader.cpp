#include "json/value_reader.hpp"

namespace korvane::json {

std::optional<Number> number_of(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_unsigned:
      return Number::from_unsigned(value.get<std::uint64_t>());
    case Json::value_t::number_integer: {
      // A value built in code may hold a non-negative number as a signed one.
      const auto number = value.get<std::int64_t>();
      if (number >= 0) return Number::from_unsigned(static_cast<std::uint64_t>(number));
      return Number::from_signed(number);
    }
    case Json::value_t::number_float:
      return Number::from_float(value.get<double>());
    default:
      return std::nullopt;
  }
}

Result<bool> FromValue<bool>::read(const Json& value) {
  if (!value.is_boolean()) return Err{invalid_type(value, "a boolean")};
  return value.get<bool>();
}

Result<double> FromValue<double>::read(const Json& value) {
  if (!value.is_number()) return Err{invalid_type(value, "f64")};
  return value.get<double>();
}

Result<std::string> FromValue<std::string>::read(const Json& value) {
  if (!value.is_string()) return Err{invalid_type(value, "a string")};
  return value.get<std::string>();
}

}  // namespace korvane::json
