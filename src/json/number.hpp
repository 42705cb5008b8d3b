#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "json/describe.hpp"
#include "util/result.hpp"

namespace korvane::json {

// A JSON number as read: an integer without fraction or exponent (unsigned when not negative), else a
// floating-point value; -0 is a floating-point value. An integer beyond 64 bits keeps its digits as written,
// for the texts that name it, beside its nearest floating-point value.
struct Number {
  enum class Kind { unsigned_integer, signed_integer, wide_integer, floating };
  Kind kind = Kind::unsigned_integer;
  std::uint64_t unsigned_value = 0;
  std::int64_t signed_value = 0;
  double float_value = 0.0;
  // A wide integer's digits, with its minus; a view of the text read, so valid as long as that text is.
  std::string_view written;

  static Number from_unsigned(std::uint64_t value) { return {Kind::unsigned_integer, value, 0, 0.0, {}}; }
  static Number from_signed(std::int64_t value) { return {Kind::signed_integer, 0, value, 0.0, {}}; }
  static Number from_wide(std::string_view digits, double value) {
    return {Kind::wide_integer, 0, 0, value, digits};
  }
  static Number from_float(double value) { return {Kind::floating, 0, 0, value, {}}; }

  double as_double() const {
    switch (kind) {
      case Kind::unsigned_integer:
        return static_cast<double>(unsigned_value);
      case Kind::signed_integer:
        return static_cast<double>(signed_value);
      case Kind::wide_integer:
      case Kind::floating:
        break;
    }
    return float_value;
  }

  std::string describe() const {
    switch (kind) {
      case Kind::unsigned_integer:
        return describe_unsigned(unsigned_value);
      case Kind::signed_integer:
        return describe_signed(signed_value);
      case Kind::wide_integer:
        return describe_integer_digits(written);
      case Kind::floating:
        break;
    }
    return describe_float(float_value);
  }
};

template <typename T>
constexpr std::string_view integer_type_name() {
  if constexpr (std::is_same_v<T, std::uint8_t>) return "u8";
  if constexpr (std::is_same_v<T, std::uint16_t>) return "u16";
  if constexpr (std::is_same_v<T, std::uint32_t>) return "u32";
  if constexpr (std::is_same_v<T, std::uint64_t>) return "u64";
  if constexpr (std::is_same_v<T, std::int8_t>) return "i8";
  if constexpr (std::is_same_v<T, std::int16_t>) return "i16";
  if constexpr (std::is_same_v<T, std::int32_t>) return "i32";
  if constexpr (std::is_same_v<T, std::int64_t>) return "i64";
}

template <typename T>
concept JsonInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// An integer field takes only an integer within its width; the failure text carries no place.
template <JsonInteger T>
Result<T> integer_from_number(const Number& number) {
  constexpr auto name = integer_type_name<T>();
  switch (number.kind) {
    case Number::Kind::unsigned_integer:
      if (number.unsigned_value > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) break;
      return static_cast<T>(number.unsigned_value);
    case Number::Kind::signed_integer:
      if (number.signed_value < static_cast<std::int64_t>(std::numeric_limits<T>::min())) break;
      if (number.signed_value >= 0 && static_cast<std::uint64_t>(number.signed_value) >
                                          static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
        break;
      }
      return static_cast<T>(number.signed_value);
    case Number::Kind::wide_integer:
      break;
    case Number::Kind::floating:
      return Err{invalid_type_text(number.describe(), name)};
  }
  return Err{invalid_value_text(number.describe(), name)};
}

}  // namespace korvane::json
