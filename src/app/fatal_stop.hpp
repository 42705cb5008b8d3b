#pragma once

#include <string_view>

namespace korvane::app {

// Writes the fatal text and its cause to the standard error stream and ends the process with status 101.
[[noreturn]] void fatal_stop(std::string_view text, std::string_view cause);

}  // namespace korvane::app
