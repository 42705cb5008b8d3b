/*
 * Fills records, lists, optionals, strings and numbers from JSON, either from a parsed value or
 * straight from text. The two record algorithms, object form and array form, are written once
 * against a small source interface; one pair of sources walks a parsed value, the other drives a
 * TextParser. Reading a field asks the source for a value of the field's type, which leads on to
 * read_value or read_text, so nested records recurse along the type. Text sources share the
 * caller's parser and its cursor, so calls must follow text order: key, then value or skip, then
 * finish.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/number.hpp"
#include "json/shape.hpp"
#include "json/text_parser.hpp"
#include "json/value_reader.hpp"
#include "util/result.hpp"

namespace korvane::json {

// Reads one value of type T from JSON text: a record, a list, an optional value, a text or a number.
template <typename T>
Result<T> read_text(TextParser& parser);

namespace record_reading {

inline std::string duplicate_field_text(std::string_view name) {
  return "duplicate field `" + std::string(name) + "`";
}

inline std::string missing_field_text(std::string_view name) {
  return "missing field `" + std::string(name) + "`";
}

inline std::string invalid_length_text(std::size_t count, std::string_view expected) {
  return "invalid length " + std::to_string(count) + ", expected " + std::string(expected);
}

template <Record R>
std::string struct_name() {
  return "struct " + std::string(shape_of<R>().name);
}

template <Record R>
std::string struct_with_elements() {
  return struct_name<R>() + " with " + std::to_string(shape_of<R>().size) + " elements";
}

// Linear search that gives the position in the shape; a key the shape lacks gives none.
template <Record R>
std::optional<std::size_t> field_index(std::string_view key) {
  std::optional<std::size_t> found;
  std::size_t index = 0;
  for_each_field<R>([&](const auto& field) {
    if (!found && field.name == key) found = index;
    ++index;
  });
  return found;
}

template <Record R>
std::string_view field_name(std::size_t wanted) {
  std::string_view name;
  std::size_t index = 0;
  for_each_field<R>([&](const auto& field) {
    if (index++ == wanted) name = field.name;
  });
  return name;
}

// Reads field number `wanted` from the source into the record.
template <Record R, typename Source>
Status<> read_field(R& record, std::size_t wanted, Source& source) {
  // for_each_field cannot stop early, so the visitor passes over all fields and acts on the one
  // whose number matches. That turns a run-time number into a compile-time type: each field's
  // visit is compiled with its own T.
  Status<> outcome = ok();
  std::size_t index = 0;
  for_each_field<R>([&](const auto& field) {
    if (index++ != wanted) return;
    using T = typename std::remove_cvref_t<decltype(field)>::type;
    auto value = source.template value<T>();
    if (value) {
      // Assigned on success alone; after a failure the callers drop the record.
      record.*field.member = std::move(*value);
    } else {
      outcome = Err{value.take_error()};
    }
  });
  return outcome;
}

// The first required field, in field order, that was not given.
template <Record R, std::size_t N>
std::optional<std::string_view> first_missing(const std::array<bool, N>& seen) {
  std::optional<std::string_view> missing;
  std::size_t index = 0;
  for_each_field<R>([&](const auto& field) {
    using T = typename std::remove_cvref_t<decltype(field)>::type;
    // An optional field may be absent: the record was value-initialised, so it already holds an
    // empty optional.
    if (!missing && !seen[index] && !is_optional<T>::value) missing = field.name;
    ++index;
  });
  return missing;
}

// The two sources of members and elements. A parsed value is read with its keys in ascending byte order,
// whatever order it keeps them in, and can hold no key twice; its failures carry no place.
class ValueMembers {
 public:
  // Sorts iterators instead of copying members, so the object must stay alive and unchanged while
  // this source is in use. The order matters for failures: with several bad members, the one with
  // the lowest key is reported.
  explicit ValueMembers(const Json& object) {
    members_.reserve(object.size());
    for (auto member = object.begin(); member != object.end(); ++member)
      members_.push_back(member);
    std::sort(members_.begin(), members_.end(), [](const auto& a, const auto& b) { return a.key() < b.key(); });
  }

  // An empty optional marks the end. The member is kept in current_ for a later value(); skip()
  // has nothing to do because the step forward was already taken here.
  Result<std::optional<std::string_view>> next_key() {
    if (next_ == members_.size()) return std::optional<std::string_view>();
    current_ = members_[next_++];
    return std::optional<std::string_view>(current_.key());
  }
  template <typename T>
  Result<T> value() {
    return read_value<T>(current_.value());
  }
  Status<> skip() { return ok(); }
  Status<> finish() { return ok(); }
  std::string fail(std::string message) const { return message; }

 private:
  std::vector<Json::const_iterator> members_;
  std::size_t next_ = 0;
  Json::const_iterator current_;
};

class ValueElements {
 public:
  explicit ValueElements(const Json& array) : array_(array) {}

  // Asking does not move on; value() does, so it must follow a true answer.
  Result<bool> next() const { return index_ < array_.size(); }
  template <typename T>
  Result<T> value() {
    return read_value<T>(array_[index_++]);
  }
  Status<> finish() const {
    // Elements left over mean the array is longer than the record; the text gives the full length,
    // not the rest.
    if (index_ < array_.size()) return Err{invalid_length_text(array_.size(), "fewer elements in array")};
    return ok();
  }
  std::string fail_short(std::string message) const { return message; }

 private:
  const Json& array_;
  std::size_t index_ = 0;
};

// JSON text gives its keys in text order and places every failure.
class TextMembers {
 public:
  explicit TextMembers(TextParser& parser) : parser_(parser) {}

  // The parser clears first_ at the first key, which is how it knows to demand a comma before
  // later ones. The cursor then stands behind the key, so value() and skip() both begin with the
  // colon.
  Result<std::optional<std::string>> next_key() { return parser_.next_key(first_); }
  template <typename T>
  Result<T> value() {
    auto separated = parser_.colon();
    if (!separated) return Err{separated.take_error()};
    return read_text<T>(parser_);
  }
  Status<> skip() {
    auto separated = parser_.colon();
    if (!separated) return separated;
    return parser_.skip_value();
  }
  // The closing brace, which counts for the place of a missing field.
  Status<> finish() {
    parser_.eat();
    return ok();
  }
  std::string fail(std::string_view message) const { return parser_.error(message); }

 private:
  TextParser& parser_;
  bool first_ = true;
};

class TextElements {
 public:
  explicit TextElements(TextParser& parser) : parser_(parser) {}

  Result<bool> next() { return parser_.next_element(first_); }
  template <typename T>
  Result<T> value() {
    return read_text<T>(parser_);
  }
  Status<> finish() { return parser_.end_fixed_array(); }
  // Placed after the closing bracket of the short array.
  std::string fail_short(std::string_view message) {
    parser_.eat();
    return parser_.error(message);
  }

 private:
  TextParser& parser_;
  bool first_ = true;
};

// Object form: keys matched byte for byte, other keys skipped, a repeated key refused at once, then the
// first absent required field in field order.
template <Record R, typename Members>
Result<R> read_object_form(Members& members) {
  // One flag per field, in shape order; it serves both the duplicate check and the search for
  // missing fields.
  std::array<bool, shape_of<R>().size> seen{};
  R record{};
  for (;;) {
    auto key = members.next_key();
    if (!key) return Err{key.take_error()};
    if (!*key) break;
    const auto index = field_index<R>(**key);
    if (!index) {
      auto skipped = members.skip();
      if (!skipped) return Err{skipped.take_error()};
      continue;
    }
    // Checked before the value is read, so a repeated key is reported even if its second value is
    // malformed.
    if (seen[*index]) return Err{members.fail(duplicate_field_text(field_name<R>(*index)))};
    seen[*index] = true;
    auto read = read_field(record, *index, members);
    if (!read) return Err{read.take_error()};
  }
  auto finished = members.finish();
  if (!finished) return Err{finished.take_error()};
  if (auto missing = first_missing<R>(seen)) return Err{members.fail(missing_field_text(*missing))};
  return record;
}

// Array form: exactly one value per field, in field order.
template <Record R, typename Elements>
Result<R> read_array_form(Elements& elements) {
  R record{};
  for (std::size_t index = 0; index < shape_of<R>().size; ++index) {
    auto more = elements.next();
    if (!more) return Err{more.take_error()};
    // index equals the number of elements already read: [1, 2] for a record of three fields gives
    // "invalid length 2" and an expectation of 3 elements.
    if (!*more) return Err{elements.fail_short(invalid_length_text(index, struct_with_elements<R>()))};
    auto read = read_field(record, index, elements);
    if (!read) return Err{read.take_error()};
  }
  auto finished = elements.finish();
  if (!finished) return Err{finished.take_error()};
  return record;
}

// Guards read_number, which must start on a minus or a digit; other bytes go to invalid_type
// instead.
inline bool starts_number(char c) {
  return c == '-' || (c >= '0' && c <= '9');
}

}  // namespace record_reading

// A record from a parsed value: an object or an array of its field values.
template <Record R>
Result<R> read_record(const Json& value) {
  if (value.is_object()) {
    record_reading::ValueMembers members(value);
    return record_reading::read_object_form<R>(members);
  }
  if (value.is_array()) {
    record_reading::ValueElements elements(value);
    return record_reading::read_array_form<R>(elements);
  }
  return Err{invalid_type(value, record_reading::struct_name<R>())};
}

template <Record R>
struct FromValue<R> {
  static Result<R> read(const Json& value) { return read_record<R>(value); }
};

template <typename T>
Result<T> read_text(TextParser& parser) {
  using namespace record_reading;
  if constexpr (is_optional<T>::value) {
    // Just the letter n is tested here; read_literal then insists on the full word. At the end of
    // the text the comparison is false, and the inner read reports the end.
    if (parser.skip_whitespace() == 'n') {
      auto null = parser.read_literal("null");
      if (!null) return Err{null.take_error()};
      return T();
    }
    auto inner = read_text<typename T::value_type>(parser);
    if (!inner) return Err{inner.take_error()};
    return T(std::move(*inner));
  } else {
    auto start = parser.value_start();
    if (!start) return Err{start.take_error()};
    if constexpr (Record<T>) {
      if (*start == '{') {
        // The bracket is consumed here, because the member and element sources expect to start
        // right behind it.
        parser.eat();
        TextMembers members(parser);
        return read_object_form<T>(members);
      }
      if (*start == '[') {
        parser.eat();
        TextElements elements(parser);
        return read_array_form<T>(elements);
      }
      return Err{parser.invalid_type(struct_name<T>())};
    } else if constexpr (is_vector<T>::value) {
      if (*start != '[') return Err{parser.invalid_type("a sequence")};
      parser.eat();
      T items;
      // Belongs to this list alone: nested lists get their own flag through the recursion.
      bool first = true;
      for (;;) {
        auto more = parser.next_element(first);
        if (!more) return Err{more.take_error()};
        if (!*more) break;
        auto item = read_text<typename T::value_type>(parser);
        if (!item) return Err{item.take_error()};
        items.push_back(std::move(*item));
      }
      // next_element stops on the closing bracket without consuming it.
      parser.eat();
      return items;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (*start != '"') return Err{parser.invalid_type("a string")};
      return parser.read_string();
    } else if constexpr (std::is_same_v<T, double>) {
      if (!starts_number(*start)) return Err{parser.invalid_type("f64")};
      auto number = parser.read_number();
      if (!number) return Err{number.take_error()};
      return number->as_double();
    } else {
      static_assert(JsonInteger<T>, "no JSON text reading for this type");
      if (!starts_number(*start)) return Err{parser.invalid_type(integer_type_name<T>())};
      auto number = parser.read_number();
      if (!number) return Err{number.take_error()};
      // A well-formed number that does not suit T fails here, with the cursor already behind the
      // number.
      auto value = integer_from_number<T>(*number);
      if (!value) return Err{parser.error(value.error())};
      return value;
    }
  }
}

// One value of type T as the whole of a JSON text; only white space may surround it.
template <typename T>
Result<T> parse_text(std::string_view text) {
  TextParser parser(text);
  auto value = read_text<T>(parser);
  if (!value) return value;
  // Without this check, a text such as 1 2 would be accepted as 1.
  auto ended = parser.end();
  if (!ended) return Err{ended.take_error()};
  return value;
}

}  // namespace korvane::json
