#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "util/result.hpp"

namespace korvane::platform {

// One file of the front end compiled into the program, stored as one Brotli stream.
struct EmbeddedFile {
  // The file's path below the page's origin, beginning with "/".
  std::string_view key;
  std::span<const std::uint8_t> stored;
  // The size of the decoded content.
  std::size_t size = 0;
};

using EmbeddedFiles = std::span<const EmbeddedFile>;

// The file that serves a request for `path`: the file of that key, else the first of path + ".html",
// path + "/index.html" and "/index.html" that exists; null when none does.
const EmbeddedFile* find_embedded_file(EmbeddedFiles files, std::string_view path);

Result<std::string> decode_embedded_file(const EmbeddedFile& file);

// The content type that the file is served with, by the extension of its key.
std::string_view content_type_of(std::string_view key);

}  // namespace korvane::platform
