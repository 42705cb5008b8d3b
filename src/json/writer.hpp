#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"

namespace korvane::json {

// Compact: no white space at all. Pretty: two blanks per level, one member or element per line, ": "
// after a key, "[]" and "{}" for empty containers, no line break after the last bracket.
enum class Layout { compact, pretty };

// How a text that is not valid UTF-8 is written: as it is, or with each invalid sequence replaced by U+FFFD
// for a reader that would refuse the whole text.
enum class InvalidUtf8 { keep, replace };

// Appends a JSON string: only the quotation mark, the reverse solidus and the characters below U+0020
// are escaped (\b \t \n \f \r, else \u00xx); everything else, the solidus and non-ASCII included, as is.
void append_string(std::string& out, std::string_view text);

// Writes one JSON value into a text, token by token; the caller keeps the structure well formed.
class Writer {
 public:
  explicit Writer(Layout layout, InvalidUtf8 invalid_utf8 = InvalidUtf8::keep)
      : layout_(layout), invalid_utf8_(invalid_utf8) {}

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view name);

  void string(std::string_view text);
  void unsigned_integer(std::uint64_t value);
  void signed_integer(std::int64_t value);
  // A value that is not finite is written as null.
  void number(double value);
  void boolean(bool value);
  void null();
  // A value that is already JSON text of this layout, put out as it is.
  void written(std::string_view text);

  // Room for a text of that length, for a writer that knows it.
  void reserve(std::size_t length) { out_.reserve(length); }
  std::string take() { return std::move(out_); }

 private:
  void begin_value();
  void open(char bracket);
  void close(char bracket);
  void new_line(std::size_t depth);

  Layout layout_;
  InvalidUtf8 invalid_utf8_;
  std::string out_;
  // Per open container: whether it holds anything yet.
  std::vector<bool> filled_;
  bool after_key_ = false;
};

// Writes a parsed value; members come in the value's own key order.
void write_json(Writer& writer, const Json& value);

// A value already written as compact JSON text, for a result of many rows that is written as the rows are
// read rather than built as a value of every row first. It is kept as the bytes of a binary value, which JSON
// text never yields, and write_json puts those bytes out as they are.
Json written_json(std::string_view text);
// The text of a written value; none for any other value.
std::optional<std::string_view> written_text(const Json& value);

}  // namespace korvane::json
