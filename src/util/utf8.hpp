#pragma once

#include <string>
#include <string_view>

namespace korvane {

// Whether the text is valid UTF-8; NUL counts as a character like any other.
bool is_utf8(std::string_view text);

// The text with every invalid UTF-8 sequence replaced by U+FFFD; valid text, NULs included, unchanged.
std::string with_valid_utf8(std::string_view text);

}  // namespace korvane
