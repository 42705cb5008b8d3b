#include "commands/logging/log_export_text.hpp"

#include <charconv>
#include <cmath>

#include "commands/logging/utc_datetime.hpp"

namespace korvane::logging {
namespace {

constexpr std::string_view kCsvHeader = "timestamp,datetime,address,fc,raw_value,interpreted_value,label\n";
// A line without its label: digits, a date of up to 30 characters and a fixed-point value are well below
// this.
constexpr std::size_t kCsvLineEstimate = 72;

template <typename Integer>
void append_integer(std::string& out, Integer value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Fixed point with exactly four digits after the point, correctly rounded (ties to even); "inf", "-inf".
void append_fixed4(std::string& out, double value) {
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  // The largest double has 309 integer digits.
  char digits[330];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4).ptr;
  out.append(digits, end);
}

void append_csv_label(std::string& out, std::string_view label) {
  if (label.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += label;
    return;
  }
  out += '"';
  for (const char c : label) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string log_csv_text(const std::vector<LogDataPoint>& points) {
  std::string out;
  out.reserve(kCsvHeader.size() + points.size() * kCsvLineEstimate);
  out += kCsvHeader;
  for (const auto& point : points) {
    append_integer(out, point.timestamp);
    out += ',';
    out += utc_datetime_text(point.timestamp);
    out += ',';
    append_integer(out, point.address);
    out += ',';
    append_integer(out, point.fc);
    out += ',';
    append_integer(out, point.raw_value);
    out += ',';
    append_fixed4(out, point.interpreted_value);
    out += ',';
    append_csv_label(out, point.label);
    out += '\n';
  }
  return out;
}

std::string log_json_text(const std::vector<LogDataPoint>& points) {
  return json::to_pretty_text(points);
}

}  // namespace korvane::logging
