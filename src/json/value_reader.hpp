#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/describe.hpp"
#include "json/number.hpp"
#include "json/value.hpp"
#include "util/result.hpp"

namespace korvane::json {

inline std::string invalid_type(const Json& value, std::string_view expected) {
  return invalid_type_text(describe_unexpected(value), expected);
}

// Strict conversion of a parsed JSON value into a typed value; records add their own specialisations.
template <typename T, typename Enable = void>
struct FromValue;

template <typename T>
Result<T> read_value(const Json& value) {
  return FromValue<T>::read(value);
}

// The number that a parsed value holds, if it holds one.
std::optional<Number> number_of(const Json& value);

template <JsonInteger T>
struct FromValue<T> {
  static Result<T> read(const Json& value) {
    auto number = number_of(value);
    if (!number) return Err{invalid_type(value, integer_type_name<T>())};
    return integer_from_number<T>(*number);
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
    if (!inner) return Err{inner.take_error()};
    return std::optional<T>(std::move(*inner));
  }
};

template <typename T>
struct FromValue<std::vector<T>> {
  static Result<std::vector<T>> read(const Json& value) {
    if (!value.is_array()) return Err{invalid_type(value, "a sequence")};
    std::vector<T> items;
    items.reserve(value.size());
    for (const auto& element : value) {
      auto item = read_value<T>(element);
      if (!item) return Err{item.take_error()};
      items.push_back(std::move(*item));
    }
    return items;
  }
};

}  // namespace korvane::json
