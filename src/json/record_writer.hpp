#pragma once

#include <cmath>
#include <string>
#include <type_traits>

#include "json/number.hpp"
#include "json/shape.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"

namespace korvane::json {

// Writes a record (every field, in field order, an absent optional as null), a list, an optional value,
// a text, a number or a parsed value.
template <typename T>
void write_value(Writer& writer, const T& value) {
  if constexpr (Record<T>) {
    writer.begin_object();
    for_each_field<T>([&](const auto& field) {
      writer.key(field.name);
      write_value(writer, value.*field.member);
    });
    writer.end_object();
  } else if constexpr (is_optional<T>::value) {
    if (value) {
      write_value(writer, *value);
    } else {
      writer.null();
    }
  } else if constexpr (is_vector<T>::value) {
    writer.begin_array();
    for (const auto& element : value)
      write_value(writer, element);
    writer.end_array();
  } else if constexpr (std::is_same_v<T, std::string>) {
    writer.string(value);
  } else if constexpr (std::is_same_v<T, Json>) {
    write_json(writer, value);
  } else if constexpr (std::is_same_v<T, double>) {
    writer.number(value);
  } else if constexpr (std::is_unsigned_v<T>) {
    static_assert(JsonInteger<T>, "no JSON writing for this type");
    writer.unsigned_integer(value);
  } else {
    static_assert(JsonInteger<T>, "no JSON writing for this type");
    writer.signed_integer(value);
  }
}

template <typename T>
std::string to_compact_text(const T& value) {
  Writer writer(Layout::compact);
  write_value(writer, value);
  return writer.take();
}

template <typename T>
std::string to_pretty_text(const T& value) {
  Writer writer(Layout::pretty);
  write_value(writer, value);
  return writer.take();
}

// The same value as a parsed JSON value, for command results; a value that is not finite becomes null,
// as the writer writes it.
template <typename T>
Json to_json_value(const T& value) {
  if constexpr (Record<T>) {
    auto object = Json::object();
    for_each_field<T>(
        [&](const auto& field) { object[std::string(field.name)] = to_json_value(value.*field.member); });
    return object;
  } else if constexpr (is_optional<T>::value) {
    return value ? to_json_value(*value) : Json(nullptr);
  } else if constexpr (is_vector<T>::value) {
    auto array = Json::array();
    for (const auto& element : value)
      array.push_back(to_json_value(element));
    return array;
  } else if constexpr (std::is_same_v<T, double>) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
  } else {
    static_assert(std::is_same_v<T, std::string> || JsonInteger<T>, "no JSON value for this type");
    return Json(value);
  }
}

}  // namespace korvane::json

// Lets a record (and a list of records) become a command result: `Json(record)`.
namespace nlohmann {
template <korvane::json::Record T>
struct adl_serializer<T> {
  static void to_json(korvane::json::Json& target, const T& record) {
    target = korvane::json::to_json_value(record);
  }
};
}  // namespace nlohmann
