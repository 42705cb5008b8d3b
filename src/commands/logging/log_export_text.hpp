#pragma once

// The two texts of a log export.

#include <string>
#include <vector>

#include "commands/logging/log_records.hpp"

namespace korvane::logging {

// A header line, then one line per value: timestamp, UTC date and time, address, fc, raw value, the
// interpreted value with four decimals ("inf", "-inf"), label; every line ends in a line feed. A label that
// holds a comma, a quotation mark, a carriage return or a line feed is one quoted field with its quotation
// marks doubled; any other label is written unchanged.
std::string log_csv_text(const std::vector<LogDataPoint>& points);

// The values as a JSON array with two blanks of indentation per level; "[]" when there are none.
std::string log_json_text(const std::vector<LogDataPoint>& points);

}  // namespace korvane::logging
