#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace korvane::json {

// How a value that was met but not wanted is named in error texts: "integer `300`",
// "floating point `9600.0`", "string \"fast\"" (escaped as JSON writes it), "boolean `true`", "null",
// "sequence", "map".
std::string describe_unsigned(std::uint64_t value);
std::string describe_signed(std::int64_t value);
// An integer too wide for 64 bits, by its decimal digits.
std::string describe_integer_digits(std::string_view digits);
std::string describe_float(double value);
std::string describe_string(std::string_view text);
std::string describe_boolean(bool value);
inline constexpr std::string_view kNullDescription = "null";
inline constexpr std::string_view kSequenceDescription = "sequence";
inline constexpr std::string_view kMapDescription = "map";

// The description of a parsed value.
std::string describe_unexpected(const Json& value);

// "invalid type: {found}, expected {expected}" and "invalid value: {found}, expected {expected}".
std::string invalid_type_text(std::string_view found, std::string_view expected);
std::string invalid_value_text(std::string_view found, std::string_view expected);

}  // namespace korvane::json
