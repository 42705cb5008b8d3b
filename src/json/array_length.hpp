#pragma once

#include <cstdint>
#include <string_view>

namespace korvane::json {

// The number of elements of a text that is one JSON array of any values (blanks around it allowed); 0 when
// the text is anything else, the strict reader's rules deciding (numbers must fit a double).
std::uint64_t array_length(std::string_view text);

}  // namespace korvane::json
