#pragma once

#include <cstdint>
#include <string>

namespace korvane::logging {

// Milliseconds since the Unix epoch as UTC "YYYY-MM-DD HH:MM:SS.mmm" (-1 is 1969-12-31 23:59:59.999). A year
// outside 0-9999 carries its sign and at least four digits; an instant outside the years -262143 to 262142
// gives the empty text.
std::string utc_datetime_text(std::int64_t millis);

}  // namespace korvane::logging
