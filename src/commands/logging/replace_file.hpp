#pragma once

#include <filesystem>
#include <string_view>

#include "util/result.hpp"

namespace korvane::logging {

// Writes the text to a new file beside `path` and renames it over `path`, so that a failure leaves an
// existing file untouched and no partial file behind. The error is the system's text. No folder is created.
Status<> replace_file(const std::filesystem::path& path, std::string_view text);

}  // namespace korvane::logging
