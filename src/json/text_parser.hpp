#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/number.hpp"
#include "util/result.hpp"

namespace korvane::json {

// The steps of reading one JSON text strictly, byte by byte. Every failure text ends with
// " at line {} column {}": the place after the bytes read so far, or after the next byte as well when
// that byte is the fault.
class TextParser {
 public:
  explicit TextParser(std::string_view text) : text_(text) {}

  // Skips blanks, tabs, line feeds and carriage returns; the byte that follows, if any. Inline: it runs
  // before every token.
  std::optional<char> skip_whitespace() {
    while (index_ < text_.size()) {
      const char c = text_[index_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return c;
      ++index_;
    }
    return std::nullopt;
  }
  void eat() { ++index_; }
  // Skips white space before a value; the text may not end there.
  Result<char> value_start();

  // The message placed after the bytes read so far, or after the next byte too.
  std::string error(std::string_view message) const { return placed(message, index_); }
  std::string peek_error(std::string_view message) const;

  // A string value or key; its opening quote is the next byte.
  Result<std::string> read_string();
  // A number; its minus or first digit is the next byte. Too large a magnitude fails.
  Result<Number> read_number();
  // The literal null, true or false; its first letter is the next byte.
  Status<> read_literal(std::string_view word);

  // The failure for a value that is not of the expected kind; the next byte starts that value. A string,
  // number or literal is read whole first (and may fail as such), a list or map is not entered.
  std::string invalid_type(std::string_view expected);

  // Reads over one well-formed value of any depth. Numbers are only checked for their syntax unless
  // `check_range` asks for "number out of range" as well.
  Status<> skip_value(bool check_range = false);

  // Inside an object, after "{" or a member: the next key, or none at the closing brace (left unread).
  Result<std::optional<std::string>> next_key(bool& first);
  // The colon between a key and its value.
  Status<> colon();
  // Inside an array, after "[" or an element: whether another element follows; the closing bracket is
  // left unread.
  Result<bool> next_element(bool& first);
  // After the last element of a fixed-length array form: only the closing bracket may follow.
  Status<> end_fixed_array();
  // After the value: only white space may follow.
  Status<> end();

 private:
  // What scan_number checks beyond the syntax: nothing, only that the value fits a double, or everything
  // needed for the value itself.
  enum class NumberCheck { syntax, range, value };
  // A container that skip_value has entered, with whether it has had an element yet.
  struct OpenContainer {
    bool object;
    bool first;
  };

  std::string placed(std::string_view message, std::size_t offset) const;
  // skip_value in two passes: a quick one that only tells whether the value is well-formed, and for a
  // value that is not, a careful one from the same place that finds and places the fault.
  bool skip_well_formed(NumberCheck numbers);
  Status<> skip_placing_errors(NumberCheck numbers);
  bool skip_word(std::string_view word);
  bool skip_member_key();
  // Inside an object, after "{" or a member: whether a key follows, its opening quote being the next byte;
  // the closing brace is left unread.
  Result<bool> key_follows(bool& first);
  // Inside a container, after its opening bracket or an element: the byte that starts the next element,
  // or none at the closing bracket (left unread).
  Result<std::optional<char>> next_in_container(bool& first, char close, std::string_view eof,
                                                std::string_view expected_separator);
  Status<> scan_string(std::string* out);
  Status<> scan_escape(std::string* out);
  Status<> scan_utf8(unsigned char lead, std::string* out);
  Result<unsigned> hex_escape();
  Result<Number> scan_number(NumberCheck check);

  std::string_view text_;
  std::size_t index_ = 0;
  // skip_value's open containers, innermost last; kept so that skipping many values allocates once.
  std::vector<OpenContainer> open_;
};

// Whether a text is exactly one JSON value surrounded by white space; the generic syntax check.
Status<> check_json_text(std::string_view text);

// The text with each \u escape of a UTF-16 surrogate that is not half of a pair made "\uFFFD", so that a
// reader which refuses lone surrogates takes it; none when there is no such escape. The length stays.
std::optional<std::string> with_lone_surrogates_replaced(std::string_view text);

}  // namespace korvane::json
