#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/result.hpp"

namespace korvane::json {

using Json = nlohmann::json;

// How a value that did not fit is named in error texts: "integer `300`", "floating point `9600.0`",
// "string \"fast\"", "boolean `true`", "null", "sequence", "map".
std::string describe_unexpected(const Json& value);

// A finite double in plain decimal notation with at least one digit after the point ("9600.0", "0.00004").
std::string float_with_decimal_point(double value);

std::string invalid_type(const Json& value, std::string_view expected);
std::string invalid_value(const Json& value, std::string_view expected);

// Strict conversion of a parsed JSON value into a typed value; records add their own specialisations.
template <typename T, typename Enable = void>
struct FromValue;

template <typename T>
Result<T> read_value(const Json& value) {
  return FromValue<T>::read(value);
}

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
struct FromValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Result<T> read(const Json& value) {
    constexpr auto name = integer_type_name<T>();
    if (value.is_number_unsigned()) {
      auto number = value.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
        return Err(invalid_value(value, name));
      }
      return static_cast<T>(number);
    }
    if (value.is_number_integer()) {
      auto number = value.get<std::int64_t>();
      if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          (number >= 0 && static_cast<std::uint64_t>(number) >
                              static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
        return Err(invalid_value(value, name));
      }
      return static_cast<T>(number);
    }
    return Err(invalid_type(value, name));
  }
};

template <>
struct FromValue<bool> {
  static Result<bool> read(const Json& value);
};

template <>
struct FromValue<double> {
  static Result<double> read(const Json& value);
};

template <>
struct FromValue<std::string> {
  static Result<std::string> read(const Json& value);
};

// A missing key and null both mean none; the caller handles the missing key.
template <typename T>
struct FromValue<std::optional<T>> {
  static Result<std::optional<T>> read(const Json& value) {
    if (value.is_null()) return std::optional<T>();
    auto inner = read_value<T>(value);
    if (!inner) return Err(inner.take_error());
    return std::optional<T>(std::move(*inner));
  }
};

template <typename T>
struct FromValue<std::vector<T>> {
  static Result<std::vector<T>> read(const Json& value) {
    if (!value.is_array()) return Err(invalid_type(value, "a sequence"));
    std::vector<T> items;
    items.reserve(value.size());
    for (const auto& element : value) {
      auto item = read_value<T>(element);
      if (!item) return Err(item.take_error());
      items.push_back(std::move(*item));
    }
    return items;
  }
};

}  // namespace korvane::json
