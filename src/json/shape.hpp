#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace korvane::json {

// One field of a record: its JSON key and where it lives in the record.
template <typename Record, typename Member>
struct Field {
  using type = Member;
  std::string_view name;
  Member Record::*member;
};

template <typename Record, typename Member>
constexpr Field<Record, Member> field(std::string_view name, Member Record::*member) {
  return {name, member};
}

// The JSON shape of a record: its name in error texts ("struct {name}") and its fields in declaration
// order, which is the key order of every written form and the element order of the array form.
template <typename Record, typename... Members>
struct Shape {
  std::string_view name;
  std::tuple<Field<Record, Members>...> fields;

  static constexpr std::size_t size = sizeof...(Members);
};

template <typename Record, typename... Members>
constexpr Shape<Record, Members...> shape(std::string_view name, Field<Record, Members>... fields) {
  return {name, {fields...}};
}

// A record declares its shape with a function `json_shape(std::type_identity<Record>)` beside it.
template <typename T>
concept Record = requires {
  json_shape(std::type_identity<T>{});
};

template <Record T>
constexpr auto shape_of() {
  return json_shape(std::type_identity<T>{});
}

template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};

template <typename T>
struct is_vector : std::false_type {};
template <typename T, typename A>
struct is_vector<std::vector<T, A>> : std::true_type {};

// Calls `visit(field)` for each field in order.
template <Record T, typename Visit>
constexpr void for_each_field(Visit&& visit) {
  std::apply([&](const auto&... each) { (visit(each), ...); }, shape_of<T>().fields);
}

}  // namespace korvane::json
