/*
 * Turns a double into JSON text by taking the shortest scientific digits and then placing the
 * decimal point by hand, since the layout depends on the exponent.
 */
#include "json/number_format.hpp"

#include <charconv>
#include <string_view>

namespace korvane::json {

void append_number(std::string& out, double value) {
  // Scientific form gives the shortest digits and the decimal exponent in one go: d[.ddd]e±nn.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  if (text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  const auto e = text.find('e');
  int exponent = 0;
  // std::from_chars refuses a leading plus, so that sign is stepped over, while a minus stays part
  // of the number.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  const int count = static_cast<int>(digits.size());
  // The value is 0.digits × 10^point.
  const int point = exponent + 1;
  // 9600 arrives as 9.6e+03: digits 96, point 4, so two zeros and .0 follow.
  if (point > 0 && point <= 16 && count <= point) {
    out += digits;
    out.append(static_cast<std::size_t>(point - count), '0');
    out += ".0";
  } else if (point > 0 && point <= 16) {
    out.append(digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits, static_cast<std::size_t>(point));
  } else if (point > -5 && point <= 0) {
    // 0.00001 has point -4, which puts four zeros between the decimal point and its digit 1.
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    out += std::to_string(exponent);
  }
}

std::string number_text(double value) {
  std::string out;
  append_number(out, value);
  return out;
}

}  // namespace korvane::json
