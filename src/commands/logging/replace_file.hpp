#pragma once

#include <filesystem>
#include <string_view>

#include "util/result.hpp"

namespace korvane::logging {

// Writes the text to the file at `path`, keeping what the user had there. A symbolic link is followed to the
// file it names. An ordinary file is replaced as a whole: the text goes to a new file beside it, which takes
// its permission bits and owner and is renamed over it, so that a failure leaves the old file untouched and no
// partial file behind. A pipe, a device, a file with more than one name, or a file in a folder where no new
// file can be made is truncated and written in place. A file that we may not write is left alone. The error
// is the system's text. No folder is created.
Status<> replace_file(const std::filesystem::path& path, std::string_view text);

}  // namespace korvane::logging
