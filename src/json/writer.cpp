#include "json/writer.hpp"

#include <charconv>
#include <cmath>

#include "json/number_format.hpp"
#include "util/utf8.hpp"

namespace korvane::json {

void append_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    }
  }
  out.append(text, plain);
  out += '"';
}

void Writer::new_line(std::size_t depth) {
  out_ += '\n';
  out_.append(2 * depth, ' ');
}

void Writer::begin_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (filled_.empty()) return;
  if (filled_.back()) out_ += ',';
  filled_.back() = true;
  if (layout_ == Layout::pretty) new_line(filled_.size());
}

void Writer::open(char bracket) {
  begin_value();
  out_ += bracket;
  filled_.push_back(false);
}

void Writer::close(char bracket) {
  const bool filled = filled_.back();
  filled_.pop_back();
  if (filled && layout_ == Layout::pretty) new_line(filled_.size());
  out_ += bracket;
}

void Writer::begin_object() {
  open('{');
}
void Writer::end_object() {
  close('}');
}
void Writer::begin_array() {
  open('[');
}
void Writer::end_array() {
  close(']');
}

void Writer::key(std::string_view name) {
  begin_value();
  append_string(out_, name);
  out_ += layout_ == Layout::pretty ? ": " : ":";
  after_key_ = true;
}

void Writer::string(std::string_view text) {
  begin_value();
  if (invalid_utf8_ == InvalidUtf8::replace && !is_utf8(text)) {
    append_string(out_, with_valid_utf8(text));
  } else {
    append_string(out_, text);
  }
}

void Writer::unsigned_integer(std::uint64_t value) {
  begin_value();
  char buffer[24];
  out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void Writer::signed_integer(std::int64_t value) {
  begin_value();
  char buffer[24];
  out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void Writer::number(double value) {
  begin_value();
  if (std::isfinite(value)) {
    append_number(out_, value);
  } else {
    out_ += "null";
  }
}

void Writer::boolean(bool value) {
  begin_value();
  out_ += value ? "true" : "false";
}

void Writer::written(std::string_view text) {
  begin_value();
  out_ += text;
}

void Writer::null() {
  begin_value();
  out_ += "null";
}

void write_json(Writer& writer, const Json& value) {
  using Kind = Json::value_t;
  switch (value.type()) {
    case Kind::object:
      writer.begin_object();
      for (const auto& [name, member] : value.items()) {
        writer.key(name);
        write_json(writer, member);
      }
      writer.end_object();
      return;
    case Kind::array:
      writer.begin_array();
      for (const auto& element : value)
        write_json(writer, element);
      writer.end_array();
      return;
    case Kind::string:
      writer.string(value.get_ref<const std::string&>());
      return;
    case Kind::boolean:
      writer.boolean(value.get<bool>());
      return;
    case Kind::number_unsigned:
      writer.unsigned_integer(value.get<std::uint64_t>());
      return;
    case Kind::number_integer:
      writer.signed_integer(value.get<std::int64_t>());
      return;
    case Kind::number_float:
      writer.number(value.get<double>());
      return;
    case Kind::binary:
      writer.written(*written_text(value));
      return;
    case Kind::null:
    case Kind::discarded:
      break;
  }
  writer.null();
}

Json written_json(std::string_view text) {
  return Json::binary(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::optional<std::string_view> written_text(const Json& value) {
  if (!value.is_binary()) return std::nullopt;
  const auto& bytes = value.get_binary();
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace korvane::json
